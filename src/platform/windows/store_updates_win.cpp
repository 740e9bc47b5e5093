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

void WindowsStoreUpdates::count_updates(Done done) {
  const std::lock_guard lock(mutex_);
  waiting_.push_back(std::move(done));
  if (waiting_.size() > 1) return;
  // The worker of the last question has handed its answer on already; joining
  // it (in the assignment) waits at most for its post to return.
  worker_ = std::jthread([this](std::stop_token stop) { ask(stop); });
}

void WindowsStoreUpdates::ask(std::stop_token stop) {
  const std::optional<std::size_t> count = question_(stop);
  if (stop.stop_requested()) return;
  std::vector<Done> answered;
  {
    const std::lock_guard lock(mutex_);
    answered.swap(waiting_);
  }
  ui_.post([answered = std::move(answered), count] {
    for (const Done& done : answered) done(count);
  });
}

}  // namespace ardesia::platform
