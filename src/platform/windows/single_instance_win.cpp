#include "platform/windows/single_instance_win.h"

#include "base/path_text.h"
#include "platform/windows/instance_handover_win.h"

namespace ardesia::platform {

SingleInstance::SingleInstance(std::string_view identifier) : names_(instance_names(identifier)) {
  if (names_) lock_.emplace(path_from_utf8(names_->lock_file));
}

InstanceRole SingleInstance::claim(const Launch& self,
                                   std::chrono::steady_clock::duration patience) {
  if (!names_) return InstanceRole::Unreachable;
  const std::wstring pipe = local_server_pipe(names_->server_name);
  return claim_instance(
      encode_launch(self), std::chrono::steady_clock::now() + patience,
      [&pipe](std::string_view frame, Deadline deadline) {
        return hand_over_to_pipe(pipe, frame, deadline);
      },
      *lock_);
}

std::unique_ptr<InstanceServer> SingleInstance::listen(
    ports::UiThread& ui, std::function<void(Launch)> on_launch) const {
  const auto member = current_process_user();
  if (!names_ || !member) return nullptr;
  auto server = std::make_unique<InstanceServer>(local_server_pipe(names_->server_name), *member,
                                                 ui, std::move(on_launch));
  if (!server->listening()) return nullptr;
  return server;
}

}  // namespace ardesia::platform
