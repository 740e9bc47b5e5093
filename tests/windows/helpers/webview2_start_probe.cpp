// Makes the program's web environment as the program does at start, from
// WebView2Loader.dll beside this file, and writes what came of it:
//   webview2_start_probe <result file> [--tell]
// The result is one line "<kind> <HRESULT in hex>", kind "ok" or the
// failure's; with --tell a failure is also told to the member, and the exit
// status is the program's.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "lib/config.h"
#include "platform/win32/web_environment_win32.h"
#include "platform/win32/webview2_missing_win32.h"
#include "platform/windows/win_handles.h"

namespace {

using ardesia::win32::WebViewFailure;

const char* name_of(WebViewFailure::Kind kind) {
  switch (kind) {
    case WebViewFailure::Kind::LoaderMissing:
      return "loader-missing";
    case WebViewFailure::Kind::LoaderBroken:
      return "loader-broken";
    case WebViewFailure::Kind::RuntimeMissing:
      return "runtime-missing";
    case WebViewFailure::Kind::NoAnswer:
      return "no-answer";
  }
  return "?";
}

}  // namespace

int main() {
  int count = 0;
  const ardesia::platform::LocalMemory<LPWSTR> owned(CommandLineToArgvW(GetCommandLineW(), &count));
  if (owned == nullptr || count < 2) return 2;
  const std::wstring result_file = owned.get()[1];
  const bool tell = count > 2 && std::wstring(owned.get()[2]) == L"--tell";
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  const ardesia::Config config;
  const ardesia::win32::EnvironmentMaker maker(
      ardesia::win32::WebView2Loader::load(),
      std::filesystem::path(result_file).parent_path() / L"web data",
      {config.browser_args, config.app_scheme, "https://ardesia.example"});
  const auto made = ardesia::win32::make_environment_now(maker, std::chrono::seconds(20));

  char line[64] = {};
  if (made.failure) {
    std::snprintf(line, sizeof line, "%s %08lX", name_of(made.failure->kind),
                  static_cast<unsigned long>(made.failure->code));
  } else {
    std::snprintf(line, sizeof line, "ok 00000000");
  }
  std::ofstream(std::filesystem::path(result_file)) << line;
  if (made.failure && tell) return ardesia::win32::tell_webview2_missing(*made.failure);
  return 0;
}
