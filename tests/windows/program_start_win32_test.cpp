// The program (ardesia.exe) as a member starts it, from a folder of its own:
// a later launch reaches the running instance's pipe and ends before the
// shell is made; any other runs the program, which tells the member when the
// WebView2 it needs is missing and ends cleanly.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/path_text.h"
#include "launch_pipe_server.h"
#include "lib/config.h"
#include "platform/win32/webview2_missing_win32.h"
#include "platform/windows/instance_handover_win.h"
#include "platform/windows/instance_names_win.h"
#include "windows/answered_run.h"
#include "windows/win_test_support.h"

namespace ardesia {
namespace {

using testing::LaunchPipeServer;
using Reply = LaunchPipeServer::Reply;

constexpr DWORD kProcessBoundMs = 30'000;

// The program alone in a temporary folder, as the installer lays it out but
// for what `loader` names as WebView2Loader.dll (nothing: none).
class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(testing::beside_test_program(ARDESIA_PROGRAM_FROM_TESTS), program());
  }
  std::filesystem::path program() const { return folder_.path() / L"ardesia.exe"; }
  void place_loader(const std::optional<std::filesystem::path>& loader) const {
    std::filesystem::remove(folder_.path() / L"WebView2Loader.dll");
    if (loader) std::filesystem::copy_file(*loader, folder_.path() / L"WebView2Loader.dll");
  }
  std::optional<testing::AnsweredRun> run(const std::wstring& tail) const {
    return testing::run_answering(program(), tail, folder_.path(), kProcessBoundMs);
  }

  const testing::TempFolder folder_;
};

// The test holds the desktop lock of tests/CMakeLists.txt: the program's
// boxes take the foreground, and these are the tests on the build's own
// instance pipe and lock.
TEST_F(ProgramStart, ALaterLaunchGoesToTheRunningInstanceAndMakesNothing) {
  const std::wstring tail = L"ardesia://forum/citt\u00E0 --nascosta";
  const std::vector<std::string> arguments = {utf8_from_path(program()),
                                              "ardesia://forum/citt\xC3\xA0", "--nascosta"};
  const auto names = platform::instance_names(Config{}.identifier);
  ASSERT_TRUE(names);
  struct Case {
    Reply reply;
    DWORD status;
  };
  // No WebView2Loader.dll: had the program gone on, it would have said so.
  place_loader(std::nullopt);
  for (const auto& [reply, status] : {Case{Reply::Accept, 0}, Case{Reply::Refuse, 1}}) {
    LaunchPipeServer instance(platform::local_server_pipe(names->server_name), reply);
    const auto finished = run(tail);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->status, status);
    EXPECT_TRUE(finished->message_box_text.empty()) << finished->message_box_text;
    const auto frame = instance.frame();
    ASSERT_TRUE(frame);
    const auto launch = decode_launch(std::string_view(*frame).substr(4));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->arguments, arguments);
    EXPECT_TRUE(std::filesystem::equivalent(path_from_utf8(launch->working_dir), folder_.path()));
  }
}

TEST_F(ProgramStart, WithoutWebView2TheMemberIsToldInItalianAndTheProgramEnds) {
  struct Case {
    const char* name;
    std::optional<std::filesystem::path> loader;
    std::wstring_view cause;
  };
  const Case cases[] = {
      {"no loader", std::nullopt, L"manca il file WebView2Loader.dll accanto al programma"},
      // The real loader finds no runtime under Wine: "file not found".
      {"the real loader and no runtime",
       testing::beside_test_program(L"webview2-real\\WebView2Loader.dll"),
       L"WebView2 Runtime non \u00E8 installato o non si avvia (codice 0x80070002)"},
  };
  for (const auto& tried : cases) {
    place_loader(tried.loader);
    const auto finished = run(L"");
    ASSERT_TRUE(finished) << tried.name;
    EXPECT_EQ(finished->status, static_cast<DWORD>(win32::kWebView2MissingExitCode)) << tried.name;
    const std::wstring& text = finished->message_box_text;
    EXPECT_EQ(text.rfind(L"Ardesia ha bisogno di Microsoft Edge WebView2 Runtime", 0), 0u)
        << tried.name << ": no message box, or another text";
    EXPECT_NE(text.find(tried.cause), std::wstring::npos) << tried.name;
  }
}

}  // namespace
}  // namespace ardesia
