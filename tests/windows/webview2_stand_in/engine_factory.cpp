#include <windows.h>

#include "devtools_engine.h"
#include "engine.h"
#include "platform/windows/wide_text.h"
#include "scripted_engine.h"

namespace ardesia::stand_in {
namespace {

// From the process's environment as it is now: the DLL's own C runtime
// took its copy when the DLL was loaded.
std::string environment_text(const wchar_t* name) {
  std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
  if (value.empty()) return {};
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return platform::utf8_from_wide(value);
}

}  // namespace

// ARDESIA_STAND_IN_CHROMIUM (the Unix path of a Chromium) picks the engine
// over a real headless browser, ARDESIA_STAND_IN_CHROMIUM_ARGUMENTS adds to
// its command line; without them the tests script the engine themselves.
std::unique_ptr<EngineBrowser> start_browser(BrowserOptions options) {
  const std::string chromium = environment_text(L"ARDESIA_STAND_IN_CHROMIUM");
  if (chromium.empty()) return std::make_unique<ScriptedBrowser>(std::move(options));
  const int number = ScriptedRegistry::instance().add_browser(options);
  return std::make_unique<DevToolsBrowser>(
      number, options, chromium, environment_text(L"ARDESIA_STAND_IN_CHROMIUM_ARGUMENTS"));
}

// A version no runtime has, so nobody takes the stand-in for one.
std::wstring browser_version() { return L"0.0.0.0 ardesia-stand-in"; }

}  // namespace ardesia::stand_in
