#include "platform/windows/store_updates_win.h"

#include "platform/windows/winrt_abi_win.h"

namespace ardesia::platform {
namespace {

using Microsoft::WRL::ComPtr;
namespace abi = winrt_abi;

// The Store answers over the network; a pass that takes longer is skipped.
constexpr auto kStoreLimit = std::chrono::minutes(2);

}  // namespace

std::optional<std::size_t> count_store_updates(std::stop_token stop) {
  ComPtr<abi::IStoreContextStatics> statics;
  if (FAILED(runtime_statics(L"Windows.Services.Store.StoreContext", statics))) {
    return std::nullopt;
  }
  ComPtr<abi::IStoreContext> context;
  ComPtr<abi::IAsyncOperation<abi::IVectorView*>> operation;
  if (FAILED(statics->GetDefault(context.GetAddressOf())) || !context ||
      FAILED(context->GetAppAndOptionalStorePackageUpdatesAsync(operation.GetAddressOf())) ||
      !wait_for_operation(operation.Get(), kStoreLimit, stop)) {
    return std::nullopt;
  }
  ComPtr<abi::IVectorView> updates;
  std::uint32_t size = 0;
  if (FAILED(operation->GetResults(updates.GetAddressOf())) || !updates ||
      FAILED(updates->get_Size(&size))) {
    return std::nullopt;
  }
  return size;
}

void WindowsStoreUpdates::count_updates(
    std::function<void(std::optional<std::size_t> count)> done) {
  worker_ = std::jthread([this, done = std::move(done)](std::stop_token stop) mutable {
    const std::optional<std::size_t> count = count_store_updates(stop);
    if (stop.stop_requested()) return;
    ui_.post([done = std::move(done), count] { done(count); });
  });
}

}  // namespace ardesia::platform
