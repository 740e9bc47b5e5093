#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "platform/windows/startup_task_win.h"
#include "platform/windows/store_updates_win.h"
#include "platform/windows/winrt_abi_win.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

// Outside a package there is no start-up task to read or change; under Wine
// the class itself is missing. Either way every call fails quietly.
TEST(WindowsStartupTask, OutsideAPackageTheTaskIsNeverFound) {
  WindowsStartupTask task(L"AvvioArdesia");
  EXPECT_EQ(task.state(), std::nullopt);
  EXPECT_FALSE(task.disable());
  EXPECT_FALSE(task.request_enable());
}

class RecordedUi final : public ports::UiThread {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  std::vector<std::function<void()>> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(tasks_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

// Without the Store's classes (Wine) the question fails: the answer comes back
// once, on the UI thread, and says the Store could not be asked.
TEST(WindowsStoreUpdates, WithoutTheStoreTheAnswerIsNothing) {
  Microsoft::WRL::ComPtr<winrt_abi::IStoreContextStatics> statics;
  const HRESULT found = runtime_statics(L"Windows.Services.Store.StoreContext", statics);
  if (SUCCEEDED(found)) GTEST_SKIP() << "this system has the Store: checked on a Windows machine";

  RecordedUi ui;
  std::vector<std::optional<std::size_t>> answers;
  std::vector<std::function<void()>> posted;
  {
    WindowsStoreUpdates store(ui);
    store.count_updates([&answers](std::optional<std::size_t> count) { answers.push_back(count); });
    EXPECT_TRUE(answers.empty());  // never before the call returns
    ASSERT_TRUE(testing::pump_messages_until([&] {
      for (auto& task : ui.take()) posted.push_back(std::move(task));
      return !posted.empty();
    }));
  }
  ASSERT_EQ(posted.size(), 1u);
  posted[0]();
  EXPECT_EQ(answers, (std::vector<std::optional<std::size_t>>{std::nullopt}));
}

// A question to the Store that answers only when the test lets it, on the
// worker thread, or gives up when the worker is stopped.
class HeldQuestion {
 public:
  WindowsStoreUpdates::Question question() {
    return [this](std::stop_token stop) -> std::optional<std::size_t> {
      ++asked_;
      std::unique_lock lock(mutex_);
      // The stop is polled, as the Store wait polls it: a stop callback (which
      // a wait on a stop token registers) ending while the worker destroys it
      // has left the worker asleep for good with this toolchain's library.
      while (!released_.wait_for(lock, std::chrono::milliseconds(20),
                                 [&] { return answer_.has_value(); })) {
        if (stop.stop_requested()) return std::nullopt;
      }
      if (stop.stop_requested()) return std::nullopt;
      return *std::exchange(answer_, std::nullopt);
    };
  }
  void answer(std::size_t count) {
    {
      const std::lock_guard lock(mutex_);
      answer_ = count;
    }
    released_.notify_all();
  }
  int asked() const { return asked_; }

 private:
  std::atomic<int> asked_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  std::optional<std::size_t> answer_;
};

// Runs what the worker posted to the UI thread, once something was posted.
bool run_posted(RecordedUi& ui) {
  std::vector<std::function<void()>> posted;
  const bool arrived = testing::pump_messages_until([&] {
    posted = ui.take();
    return !posted.empty();
  });
  for (auto& task : posted) task();
  return arrived;
}

// A second caller while the question is out is answered with the first: one
// question, both answers; the next call after that asks again.
TEST(WindowsStoreUpdates, CallersWhileAQuestionIsOutAllGetItsAnswer) {
  RecordedUi ui;
  HeldQuestion store_question;
  std::vector<std::pair<char, std::optional<std::size_t>>> answers;
  auto recorder = [&answers](char caller) {
    return [&answers, caller](std::optional<std::size_t> count) {
      answers.emplace_back(caller, count);
    };
  };
  WindowsStoreUpdates store(ui, store_question.question());

  store.count_updates(recorder('a'));
  store.count_updates(recorder('b'));
  store_question.answer(2);
  ASSERT_TRUE(run_posted(ui));
  EXPECT_EQ(answers,
            (std::vector<std::pair<char, std::optional<std::size_t>>>{{'a', 2}, {'b', 2}}));
  EXPECT_EQ(store_question.asked(), 1);

  store.count_updates(recorder('c'));
  store_question.answer(0);
  ASSERT_TRUE(run_posted(ui));
  EXPECT_EQ(answers.back(), (std::pair<char, std::optional<std::size_t>>{'c', 0}));
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_EQ(store_question.asked(), 2);
}

// An app that ends while the Store has not answered stops the question and
// answers nobody: the UI thread it would post to is going too.
TEST(WindowsStoreUpdates, QuestionOutWhenTheAppEndsIsStoppedUnanswered) {
  RecordedUi ui;
  HeldQuestion store_question;
  bool answered = false;
  {
    WindowsStoreUpdates store(ui, store_question.question());
    store.count_updates([&answered](std::optional<std::size_t>) { answered = true; });
    store.count_updates([&answered](std::optional<std::size_t>) { answered = true; });
    ASSERT_TRUE(testing::pump_messages_until([&] { return store_question.asked() == 1; }));
  }
  for (auto& task : ui.take()) task();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace ardesia::platform
