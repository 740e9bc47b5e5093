#pragma once

#include <map>
#include <string>

#include "com_object.h"

namespace ardesia::stand_in {

// A webview's settings: kept, and read by the webview where the runtime
// acts on them (web messages). Each is on by default, as in the runtime.
class Settings final : public StandInObject<Unimplemented<ICoreWebView2Settings>> {
 public:
#define ARDESIA_STAND_IN_SETTING(Name, initial)                \
  HRESULT STDMETHODCALLTYPE get_##Name(BOOL* value) override { \
    if (value == nullptr) return E_POINTER;                    \
    *value = flag(L## #Name, initial) ? TRUE : FALSE;          \
    return S_OK;                                               \
  }                                                            \
  HRESULT STDMETHODCALLTYPE put_##Name(BOOL value) override {  \
    flags_[L## #Name] = value != FALSE;                        \
    return S_OK;                                               \
  }
  ARDESIA_STAND_IN_SETTING(IsScriptEnabled, true)
  ARDESIA_STAND_IN_SETTING(IsWebMessageEnabled, true)
  ARDESIA_STAND_IN_SETTING(AreDefaultScriptDialogsEnabled, true)
  ARDESIA_STAND_IN_SETTING(IsStatusBarEnabled, true)
  ARDESIA_STAND_IN_SETTING(AreDevToolsEnabled, true)
  ARDESIA_STAND_IN_SETTING(AreDefaultContextMenusEnabled, true)
  ARDESIA_STAND_IN_SETTING(AreHostObjectsAllowed, true)
  ARDESIA_STAND_IN_SETTING(IsZoomControlEnabled, true)
  ARDESIA_STAND_IN_SETTING(IsBuiltInErrorPageEnabled, true)
#undef ARDESIA_STAND_IN_SETTING

  bool flag(const std::wstring& name, bool initial) const {
    const auto found = flags_.find(name);
    return found == flags_.end() ? initial : found->second;
  }
  // What the shell set, by property name.
  const std::map<std::wstring, bool>& changed() const { return flags_; }

 private:
  std::map<std::wstring, bool> flags_;
};

}  // namespace ardesia::stand_in
