#include "platform/windows/winrt_support_win.h"

#include <roapi.h>
#include <winstring.h>

#include <thread>

#include "platform/windows/wide_text.h"
#include "platform/windows/winrt_abi_win.h"

namespace ardesia::platform {

HString::HString(std::wstring_view text) {
  if (FAILED(WindowsCreateString(text.data(), static_cast<UINT32>(text.size()), &string_))) {
    string_ = nullptr;
  }
}

HString::~HString() { WindowsDeleteString(string_); }

std::string utf8_from_hstring(HSTRING string) {
  UINT32 length = 0;
  const wchar_t* text = WindowsGetStringRawBuffer(string, &length);
  return text == nullptr ? std::string() : utf8_from_wide(std::wstring_view(text, length));
}

bool wait_for_operation(IUnknown* operation, std::chrono::milliseconds limit,
                        std::stop_token stop) {
  const auto info = query<winrt_abi::IAsyncInfo>(operation);
  if (!info) return false;
  const auto give_up = std::chrono::steady_clock::now() + limit;
  auto status = winrt_abi::AsyncStatus::Started;
  while (SUCCEEDED(info->get_Status(&status)) && status == winrt_abi::AsyncStatus::Started) {
    if (std::chrono::steady_clock::now() >= give_up || stop.stop_requested()) {
      info->Cancel();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status == winrt_abi::AsyncStatus::Completed;
}

MultithreadedApartment::MultithreadedApartment() {
  if (FAILED(CoIncrementMTAUsage(&cookie_))) cookie_ = nullptr;
}

MultithreadedApartment::~MultithreadedApartment() {
  if (cookie_ != nullptr) CoDecrementMTAUsage(cookie_);
}

}  // namespace ardesia::platform
