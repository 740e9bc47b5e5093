// The control functions of stand_in_control.h.
#include <cstring>

#include <nlohmann/json.hpp>

#include "com_object.h"
#include "scripted_engine.h"
#include "stand_in_control.h"
#include "webview.h"

namespace stand_in = ardesia::stand_in;

int WINAPI ArdesiaStandIn_PageOf(ICoreWebView2* webview) {
  stand_in::WebView* own = stand_in::own_webview(webview);
  return own == nullptr ? 0 : stand_in::ScriptedRegistry::instance().number_of(&own->page());
}

UINT32 WINAPI ArdesiaStandIn_Snapshot(char* buffer, UINT32 capacity) {
  const std::string snapshot = stand_in::ScriptedRegistry::instance().snapshot();
  const auto needed = static_cast<UINT32>(snapshot.size() + 1);
  if (buffer != nullptr && capacity >= needed) std::memcpy(buffer, snapshot.c_str(), needed);
  return needed;
}

BOOL WINAPI ArdesiaStandIn_Play(int page, const char* action) {
  stand_in::EnginePage* played = stand_in::ScriptedRegistry::instance().page(page);
  if (played == nullptr || action == nullptr) return FALSE;
  const auto parsed = nlohmann::json::parse(action, nullptr, /*allow_exceptions=*/false);
  return played->play(parsed) ? TRUE : FALSE;
}

LONG WINAPI ArdesiaStandIn_LiveObjects() { return stand_in::live_objects().load(); }
