#pragma once

#include <functional>
#include <utility>

#include "platform/win32/com_object_win32.h"

namespace ardesia::win32 {

// A WebView2 handler (any interface whose one method is Invoke) that calls a
// function of ours; the handler keeps the function alive as long as WebView2
// keeps the handler, so the function must not hold the object the handler is
// added to, or neither is ever released.
template <typename Handler, typename Method = decltype(&Handler::Invoke)>
class HandlerObject;

template <typename Handler, typename... Arguments>
class HandlerObject<Handler, HRESULT (STDMETHODCALLTYPE Handler::*)(Arguments...)> final
    : public ComObject<Handler> {
 public:
  explicit HandlerObject(std::function<HRESULT(Arguments...)> function)
      : function_(std::move(function)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override {
    return function_(arguments...);
  }

 private:
  std::function<HRESULT(Arguments...)> function_;
};

template <typename Handler, typename Function>
Microsoft::WRL::ComPtr<Handler> make_handler(Function&& function) {
  return make_com_object<HandlerObject<Handler>>(std::forward<Function>(function));
}

}  // namespace ardesia::win32
