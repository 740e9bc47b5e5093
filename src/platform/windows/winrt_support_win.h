#pragma once

#include <hstring.h>
#include <inspectable.h>
#include <objbase.h>
#include <windows.h>
#include <wrl/client.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <string_view>

namespace ardesia::platform {

// Owns a Windows Runtime string.
class HString {
 public:
  explicit HString(std::wstring_view text);
  ~HString();
  HString(const HString&) = delete;
  HString& operator=(const HString&) = delete;
  HSTRING get() const { return string_; }

 private:
  HSTRING string_ = nullptr;
};

// The text of a runtime string as UTF-8 (a null string is empty).
std::string utf8_from_hstring(HSTRING string);

// The activation factory (or statics) `Interface` of a runtime class; the
// answer of the system when there is none ("class not registered" where the
// class does not exist, as under Wine).
template <typename Interface>
HRESULT runtime_statics(const wchar_t* class_name, Microsoft::WRL::ComPtr<Interface>& out) {
  const HString name(class_name);
  return RoGetActivationFactory(name.get(), Interface::kId,
                                reinterpret_cast<void**>(out.ReleaseAndGetAddressOf()));
}

// `Interface` of `object`, or null.
template <typename Interface>
Microsoft::WRL::ComPtr<Interface> query(IUnknown* object) {
  Microsoft::WRL::ComPtr<Interface> result;
  if (object != nullptr) {
    object->QueryInterface(Interface::kId, reinterpret_cast<void**>(result.GetAddressOf()));
  }
  return result;
}

// Blocks until the asynchronous operation ends, or until `limit` passes or a
// stop is asked for (it is then cancelled); whether it completed successfully.
bool wait_for_operation(IUnknown* operation, std::chrono::milliseconds limit,
                        std::stop_token stop = {});

// Keeps the process's multithreaded apartment open, so that threads which
// never set COM up (the app's workers) may use runtime objects.
class MultithreadedApartment {
 public:
  MultithreadedApartment();
  ~MultithreadedApartment();
  MultithreadedApartment(const MultithreadedApartment&) = delete;
  MultithreadedApartment& operator=(const MultithreadedApartment&) = delete;

 private:
  CO_MTA_USAGE_COOKIE cookie_ = nullptr;
};

}  // namespace ardesia::platform
