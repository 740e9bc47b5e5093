#include "engine.h"
#include "scripted_engine.h"

namespace ardesia::stand_in {

std::unique_ptr<EngineBrowser> start_browser(BrowserOptions options) {
  return std::make_unique<ScriptedBrowser>(std::move(options));
}

// A version no runtime has, so nobody takes the stand-in for one.
std::wstring browser_version() { return L"0.0.0.0 ardesia-stand-in"; }

}  // namespace ardesia::stand_in
