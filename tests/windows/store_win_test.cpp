#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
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

}  // namespace
}  // namespace ardesia::platform
