#include "platform/windows/startup_task_win.h"

#include "platform/windows/winrt_abi_win.h"

namespace ardesia::platform {
namespace {

using Microsoft::WRL::ComPtr;
namespace abi = winrt_abi;
using namespace std::chrono_literals;

// Reading the task is quick; enabling may wait for the member to answer
// Windows' question.
constexpr auto kLookupLimit = 30s;
constexpr auto kEnableLimit = 10min;

ComPtr<abi::IStartupTask> find_task(const std::wstring& task_id) {
  ComPtr<abi::IStartupTaskStatics> statics;
  if (FAILED(runtime_statics(L"Windows.ApplicationModel.StartupTask", statics))) return nullptr;
  const HString id(task_id);
  ComPtr<abi::IAsyncOperation<abi::IStartupTask*>> lookup;
  if (FAILED(statics->GetAsync(id.get(), lookup.GetAddressOf())) ||
      !wait_for_operation(lookup.Get(), kLookupLimit)) {
    return nullptr;
  }
  ComPtr<abi::IStartupTask> task;
  if (FAILED(lookup->GetResults(task.GetAddressOf()))) return nullptr;
  return task;
}

ports::StartupTaskState shell_state(abi::StartupTaskState state) {
  switch (state) {
    case abi::StartupTaskState::Disabled:
      return ports::StartupTaskState::Disabled;
    case abi::StartupTaskState::DisabledByUser:
      return ports::StartupTaskState::DisabledByUser;
    case abi::StartupTaskState::Enabled:
      return ports::StartupTaskState::Enabled;
    case abi::StartupTaskState::DisabledByPolicy:
      return ports::StartupTaskState::DisabledByPolicy;
    case abi::StartupTaskState::EnabledByPolicy:
      return ports::StartupTaskState::EnabledByPolicy;
  }
  return ports::StartupTaskState::Disabled;
}

}  // namespace

std::optional<ports::StartupTaskState> WindowsStartupTask::state() {
  const ComPtr<abi::IStartupTask> task = find_task(task_id_);
  abi::StartupTaskState state{};
  if (!task || FAILED(task->get_State(&state))) return std::nullopt;
  return shell_state(state);
}

bool WindowsStartupTask::disable() {
  const ComPtr<abi::IStartupTask> task = find_task(task_id_);
  return task && SUCCEEDED(task->Disable());
}

bool WindowsStartupTask::request_enable() {
  const ComPtr<abi::IStartupTask> task = find_task(task_id_);
  ComPtr<abi::IAsyncOperation<abi::StartupTaskState>> request;
  return task && SUCCEEDED(task->RequestEnableAsync(request.GetAddressOf())) &&
         wait_for_operation(request.Get(), kEnableLimit);
}

}  // namespace ardesia::platform
