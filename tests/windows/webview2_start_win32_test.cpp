// The start of the program's web environment, as a process of its own in a
// folder of its own: what lies beside it as WebView2Loader.dll decides.
// Wine has no WebView2 runtime, so the real loader answers as on a Windows
// machine without one.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/win32/webview2_missing_win32.h"
#include "windows/answered_run.h"
#include "windows/win_test_support.h"

namespace ardesia::win32 {
namespace {

constexpr DWORD kProcessBoundMs = 60'000;

std::filesystem::path system_dll(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return std::filesystem::path(folder) / name;
}

// Runs the probe in `folder` with `current` as its current folder.
std::optional<testing::AnsweredRun> run_probe(const std::filesystem::path& folder,
                                              const std::filesystem::path& current, bool tell) {
  return testing::run_answering(
      folder / L"webview2_start_probe.exe",
      L"\"" + (folder / L"result.txt").wstring() + L"\"" + (tell ? L" --tell" : L""), current,
      kProcessBoundMs);
}

std::string result_of(const std::filesystem::path& folder) {
  return testing::read_bytes(folder / L"result.txt");
}

class WebViewStart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(testing::beside_test_program(L"webview2_start_probe.exe"),
                               folder_.path() / L"webview2_start_probe.exe");
  }
  std::filesystem::path loader_place() const { return folder_.path() / L"WebView2Loader.dll"; }

  const testing::TempFolder folder_;
};

struct LoaderCase {
  const char* name;
  // What lies beside the program as WebView2Loader.dll: nothing, or a copy of this.
  std::optional<std::filesystem::path> loader;
  const char* result;
};

TEST_F(WebViewStart, EachWayOfHavingNoEnvironmentIsAnAnswerNotACrash) {
  const LoaderCase cases[] = {
      {"no loader", std::nullopt, "loader-missing 8007007E"},
      {"a DLL without the loader's entry", system_dll(L"version.dll"), "loader-broken 8007007F"},
      // The real loader finds no runtime under Wine: "file not found".
      {"the real loader and no runtime",
       testing::beside_test_program(L"webview2-real\\WebView2Loader.dll"),
       "runtime-missing 80070002"},
  };
  for (const auto& tried : cases) {
    std::filesystem::remove(loader_place());
    if (tried.loader) std::filesystem::copy_file(*tried.loader, loader_place());
    const auto finished = run_probe(folder_.path(), folder_.path(), /*tell=*/false);
    ASSERT_TRUE(finished) << tried.name;
    EXPECT_EQ(finished->status, 0u) << tried.name;
    EXPECT_EQ(result_of(folder_.path()), tried.result) << tried.name;
  }
}

TEST_F(WebViewStart, AFileThatIsNoDllIsADamagedInstallation) {
  std::ofstream(loader_place(), std::ios::binary) << "MZ, ma non una DLL";
  const auto finished = run_probe(folder_.path(), folder_.path(), /*tell=*/false);
  ASSERT_TRUE(finished);
  EXPECT_EQ(result_of(folder_.path()).substr(0, 14), "loader-broken ");
}

TEST_F(WebViewStart, ALoaderOnlyInTheCurrentFolderIsNotLoaded) {
  // The program's own folder only: a WebView2Loader.dll wherever the program
  // is started from is never ours.
  const testing::TempFolder elsewhere;
  std::filesystem::copy_file(testing::beside_test_program(L"webview2-real\\WebView2Loader.dll"),
                             elsewhere.path() / L"WebView2Loader.dll");
  const auto finished = run_probe(folder_.path(), elsewhere.path(), /*tell=*/false);
  ASSERT_TRUE(finished);
  EXPECT_EQ(result_of(folder_.path()), "loader-missing 8007007E");
}

TEST_F(WebViewStart, NoRuntimeIsToldInItalianAndTheProgramEndsCleanly) {
  // The message box may take the foreground: the test holds the desktop lock
  // of tests/CMakeLists.txt.
  std::filesystem::copy_file(testing::beside_test_program(L"webview2-real\\WebView2Loader.dll"),
                             loader_place());
  const auto finished = run_probe(folder_.path(), folder_.path(), /*tell=*/true);
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->status, static_cast<DWORD>(kWebView2MissingExitCode));
  EXPECT_EQ(
      finished->message_box_text.rfind(L"Ardesia ha bisogno di Microsoft Edge WebView2 Runtime", 0),
      0u)
      << "no message box, or another text";
  EXPECT_NE(finished->message_box_text.find(L"0x80070002"), std::wstring::npos);
}

TEST(WebViewMissingText, SaysWhereToGetTheRuntimeAndWhatWentWrong) {
  const std::wstring no_runtime =
      webview2_missing_text({WebViewFailure::Kind::RuntimeMissing, HRESULT(0x80070002)});
  EXPECT_NE(no_runtime.find(L"pagina di Microsoft dedicata a Microsoft Edge WebView2 Runtime"),
            std::wstring::npos);
  EXPECT_NE(no_runtime.find(L"(codice 0x80070002)"), std::wstring::npos);
  EXPECT_EQ(no_runtime.find(L"reinstalla Ardesia"), std::wstring::npos);
  // A missing loader is a damaged installation: reinstalling is the way out.
  const std::wstring no_loader = webview2_missing_text({WebViewFailure::Kind::LoaderMissing});
  EXPECT_NE(no_loader.find(L"WebView2Loader.dll"), std::wstring::npos);
  EXPECT_NE(no_loader.find(L"reinstalla Ardesia"), std::wstring::npos);
  EXPECT_EQ(no_loader.find(L"codice"), std::wstring::npos);
}

}  // namespace
}  // namespace ardesia::win32
