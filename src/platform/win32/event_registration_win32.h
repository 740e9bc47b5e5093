#pragma once

#include <windows.h>

#include <EventToken.h>
#include <functional>
#include <utility>
#include <wrl/client.h>

namespace ardesia::win32 {

// One handler added to a WebView2 event, removed with its token when this
// goes (the window closing, the webview being made again).
class EventRegistration {
 public:
  EventRegistration() = default;
  ~EventRegistration() { reset(); }
  EventRegistration(const EventRegistration&) = delete;
  EventRegistration& operator=(const EventRegistration&) = delete;
  EventRegistration(EventRegistration&& other) noexcept
      : remove_(std::exchange(other.remove_, nullptr)) {}
  EventRegistration& operator=(EventRegistration&& other) noexcept {
    if (this != &other) {
      reset();
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }

  // Adds `handler` with `add`; nothing is kept when WebView2 refuses it.
  template <typename Source, typename Handler>
  static EventRegistration add(Source* source,
                               HRESULT (STDMETHODCALLTYPE Source::*add)(Handler*,
                                                                        EventRegistrationToken*),
                               HRESULT (STDMETHODCALLTYPE Source::*remove)(EventRegistrationToken),
                               const Microsoft::WRL::ComPtr<Handler>& handler) {
    EventRegistration registration;
    EventRegistrationToken token{};
    if (source == nullptr || FAILED((source->*add)(handler.Get(), &token))) return registration;
    registration.remove_ = [kept = Microsoft::WRL::ComPtr<Source>(source), remove, token] {
      (kept.Get()->*remove)(token);
    };
    return registration;
  }

  bool active() const { return static_cast<bool>(remove_); }
  void reset() {
    if (remove_) std::exchange(remove_, nullptr)();
  }

 private:
  std::function<void()> remove_;
};

}  // namespace ardesia::win32
