#include "platform/win32/lifecycle_win32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/path_text.h"
#include "lib/deep_links.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/message_loop_win32.h"
#include "platform/win32/ole_apartment_win32.h"
#include "platform/win32/win32_windows.h"
#include "platform/windows/launch_arguments_win.h"
#include "win_test_support.h"
#include "windows/webview2_stand_in_driver.h"

namespace ardesia::win32 {
namespace {

// The program to start again: the given file.
class ProgramAt final : public ports::Paths {
 public:
  explicit ProgramAt(std::filesystem::path program) : program_(std::move(program)) {}
  std::optional<std::filesystem::path> app_data_dir() const override { return std::nullopt; }
  std::filesystem::path temp_dir() const override { return {}; }
  std::optional<std::filesystem::path> executable() const override { return program_; }

 private:
  std::filesystem::path program_;
};

// How many times the main thread of this process's child `file_name` is
// suspended (it is resumed as it was); nullopt when there is no such child.
std::optional<DWORD> suspend_count_of_child(const std::wstring& file_name) {
  const platform::UniqueHandle processes(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W process{};
  process.dwSize = sizeof process;
  std::optional<DWORD> child;
  for (BOOL more = Process32FirstW(processes.get(), &process); more && !child;
       more = Process32NextW(processes.get(), &process)) {
    if (process.th32ParentProcessID == GetCurrentProcessId() && file_name == process.szExeFile) {
      child = process.th32ProcessID;
    }
  }
  if (!child) return std::nullopt;
  const platform::UniqueHandle threads(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 thread{};
  thread.dwSize = sizeof thread;
  for (BOOL more = Thread32First(threads.get(), &thread); more;
       more = Thread32Next(threads.get(), &thread)) {
    if (thread.th32OwnerProcessID != *child) continue;
    const platform::UniqueHandle handle(
        OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread.th32ThreadID));
    const DWORD before = SuspendThread(handle.get());
    if (before == static_cast<DWORD>(-1)) return std::nullopt;
    ResumeThread(handle.get());
    return before;
  }
  return std::nullopt;
}

// Ends a loop that would otherwise never end, so the test fails instead of hanging.
class GiveUpTimer {
 public:
  explicit GiveUpTimer(ports::Clock& clock, MessageLoop& loop)
      : clock_(clock), id_(clock.run_after(20'000, [&loop] { loop.quit(-1); })) {}
  ~GiveUpTimer() { clock_.cancel(id_); }
  GiveUpTimer(const GiveUpTimer&) = delete;
  GiveUpTimer& operator=(const GiveUpTimer&) = delete;

 private:
  ports::Clock& clock_;
  ports::TimerId id_;
};

class Win32LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(testing::beside_test_program(L"print_launch_arguments.exe"),
                               program_);
    SetEnvironmentVariableW(L"ARDESIA_ARGUMENTS_FILE", started_with_.c_str());
  }
  void TearDown() override { SetEnvironmentVariableW(L"ARDESIA_ARGUMENTS_FILE", nullptr); }

  // The new program's arguments once it has run, written by it (a bounded wait).
  std::optional<std::vector<std::string>> arguments_of_new_program() {
    for (int attempt = 0; attempt < 500; ++attempt) {
      std::ifstream in(started_with_, std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      if (const auto json = Json::parse(text, nullptr, false); !json.is_discarded()) {
        return json.get<std::vector<std::string>>();
      }
      Sleep(20);
    }
    return std::nullopt;
  }

  std::vector<std::string> expected_arguments() const {
    std::vector<std::string> launch = platform::launch_arguments();
    launch.erase(launch.begin());
    std::vector<std::string> expected{utf8_from_path(program_)};
    for (auto& argument : restart_arguments(launch)) expected.push_back(argument);
    return expected;
  }

  const testing::TempFolder folder_;
  const std::filesystem::path program_ = folder_.path() / L"Ardesia nuova \u00E8.exe";
  const std::filesystem::path started_with_ = folder_.path() / L"argomenti.json";
  MessageLoop loop_;
  Clock clock_;
  const GiveUpTimer give_up_{clock_, loop_};
  std::vector<std::string> steps_;
  const std::function<void()> save_state_ = [this] { steps_.push_back("stato salvato"); };
};

TEST_F(Win32LifecycleTest, ExitSavesTheStateThenEndsTheLoopWithTheCode) {
  Lifecycle lifecycle(loop_, clock_, ProgramAt(program_), save_state_);
  loop_.post([&] { lifecycle.exit(3); });
  EXPECT_EQ(loop_.run(), 3);
  EXPECT_EQ(steps_, std::vector<std::string>{"stato salvato"});
}

TEST_F(Win32LifecycleTest, ARestartThatCannotStartTheProgramLeavesThisOneRunning) {
  const ProgramAt missing(folder_.path() / L"assente.exe");
  Lifecycle lifecycle(loop_, clock_, missing, save_state_,
                      [this](std::function<void()>) { steps_.push_back("browser chiuso"); });
  loop_.post([&] {
    lifecycle.restart();
    loop_.post([&] { loop_.quit(9); });  // still running: it ends only here
  });
  EXPECT_EQ(loop_.run(), 9);
  EXPECT_TRUE(steps_.empty());
}

TEST_F(Win32LifecycleTest, TheNewProgramRunsOnlyOnceTheBrowserHasEnded) {
  const ProgramAt paths(program_);
  std::function<void()> browser_ended;
  Lifecycle lifecycle(loop_, clock_, paths, save_state_, [&](std::function<void()> ended) {
    steps_.push_back("browser chiuso");
    browser_ended = std::move(ended);
  });
  loop_.post([&] {
    lifecycle.restart();
    // Started, but held, and this one still runs.
    loop_.post([&] {
      const auto suspended = suspend_count_of_child(program_.filename().wstring());
      steps_.push_back(suspended.value_or(0) >= 1 ? "in attesa" : "non trattenuto");
      browser_ended();
    });
  });
  EXPECT_EQ(loop_.run(), 0);
  EXPECT_EQ(steps_, (std::vector<std::string>{"browser chiuso", "in attesa", "stato salvato"}));
  EXPECT_EQ(arguments_of_new_program(), expected_arguments());
}

TEST_F(Win32LifecycleTest, ABrowserThatNeverSaysItEndedDelaysTheRestartOnlyForAWhile) {
  const ProgramAt paths(program_);
  Lifecycle lifecycle(
      loop_, clock_, paths, save_state_, [](std::function<void()>) {}, 50);
  loop_.post([&] { lifecycle.restart(); });
  EXPECT_EQ(loop_.run(), 0);
  EXPECT_EQ(steps_, std::vector<std::string>{"stato salvato"});
  EXPECT_EQ(arguments_of_new_program(), expected_arguments());
}

TEST_F(Win32LifecycleTest, WithoutABrowserToEndTheRestartIsAtOnce) {
  const ProgramAt paths(program_);
  Lifecycle lifecycle(loop_, clock_, paths, save_state_);
  loop_.post([&] { lifecycle.restart(); });
  EXPECT_EQ(loop_.run(), 0);
  EXPECT_EQ(steps_, std::vector<std::string>{"stato salvato"});
  EXPECT_EQ(arguments_of_new_program(), expected_arguments());
}

// The composition's end of the browser, on the stand-in engine: the new
// program is held until the shell's webview is closed and its browser has
// exited, and only then runs.
TEST_F(Win32LifecycleTest, ARestartWaitsForTheShellsBrowserToExit) {
  const testing::StandIn& stand_in = testing::StandIn::loaded();
  ASSERT_TRUE(stand_in.ok());
  const OleApartment apartment;
  ASSERT_TRUE(apartment.ready());
  const EnvironmentMaker maker(WebView2Loader::load(), folder_.path() / L"WebView2",
                               {"", "ardesia-app", "https://www.ardesia.it"});
  {
    Win32Windows windows(make_environment_now(maker, std::chrono::seconds(10)).environment, &maker,
                         WebViewSetting{}, nullptr, "it.ardesia.desktop");
    ASSERT_NE(windows.environment(), nullptr);
    ports::WindowSpec spec;
    spec.label = "main";
    spec.url = "https://www.ardesia.it/";
    spec.allow_navigation = [](const std::string&) { return true; };
    ASSERT_TRUE(windows.create(spec));
    const auto host = windows.native_handle("main").value_or(0);
    const auto open_pages = [&] {
      int open = 0;
      const auto snapshot = stand_in.snapshot();
      for (const auto& page : snapshot["pages"]) {
        open += page["parent_window"] == host && page["open"] == true ? 1 : 0;
      }
      return open;
    };
    ASSERT_TRUE(testing::pump_messages_until([&] { return open_pages() == 1; }));

    const ProgramAt paths(program_);
    Lifecycle lifecycle(loop_, clock_, paths, save_state_, [&](std::function<void()> ended) {
      steps_.push_back("browser chiuso");
      windows.end_browser([&, ended] {
        const auto held = suspend_count_of_child(program_.filename().wstring());
        steps_.push_back(held.value_or(0) >= 1 ? "in attesa" : "non trattenuto");
        steps_.push_back(open_pages() == 0 ? "pagine chiuse" : "pagina aperta");
        ended();
      });
    });
    loop_.post([&] { lifecycle.restart(); });
    EXPECT_EQ(loop_.run(), 0);
    EXPECT_EQ(steps_, (std::vector<std::string>{"browser chiuso", "in attesa", "pagine chiuse",
                                                "stato salvato"}));
    EXPECT_EQ(arguments_of_new_program(), expected_arguments());
  }
  EXPECT_TRUE(testing::pump_messages_until([&] { return stand_in.live_objects() == 0; }));
}

}  // namespace
}  // namespace ardesia::win32
