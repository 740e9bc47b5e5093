#include "fakes/fake_windows.h"

namespace ardesia::testing {

bool FakeWindows::act(const std::string& op, const std::string& label) {
  log_.push_back(op + ":" + label);
  return windows_.contains(label);
}

bool FakeWindows::create(const ports::WindowSpec& spec) {
  std::lock_guard lock(mutex_);
  log_.push_back("create:" + spec.label);
  if (windows_.contains(spec.label)) return false;
  Window window;
  window.spec = spec;
  window.visible = spec.visible;
  window.handle = ++created_;
  windows_.emplace(spec.label, std::move(window));
  return true;
}

bool FakeWindows::exists(const std::string& label) const {
  std::lock_guard lock(mutex_);
  return windows_.contains(label);
}

bool FakeWindows::destroy(const std::string& label) {
  std::lock_guard lock(mutex_);
  log_.push_back("destroy:" + label);
  return windows_.erase(label) > 0;
}

bool FakeWindows::show(const std::string& label) {
  std::lock_guard lock(mutex_);
  if (!act("show", label)) return false;
  windows_[label].visible = true;
  return true;
}

bool FakeWindows::hide(const std::string& label) {
  std::lock_guard lock(mutex_);
  if (!act("hide", label)) return false;
  windows_[label].visible = false;
  windows_[label].focused = false;
  return true;
}

bool FakeWindows::focus(const std::string& label) {
  std::lock_guard lock(mutex_);
  if (!act("focus", label)) return false;
  for (auto& [name, window] : windows_) window.focused = (name == label);
  return true;
}

bool FakeWindows::unminimize(const std::string& label) {
  std::lock_guard lock(mutex_);
  return act("unminimize", label);
}

bool FakeWindows::minimize(const std::string& label) {
  std::lock_guard lock(mutex_);
  if (!act("minimize", label)) return false;
  windows_[label].focused = false;
  return true;
}

bool FakeWindows::bring_to_foreground(const std::string& label) {
  std::lock_guard lock(mutex_);
  return act("foreground", label);
}

std::optional<bool> FakeWindows::is_visible(const std::string& label) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(label);
  if (fail_queries || it == windows_.end()) return std::nullopt;
  return it->second.visible;
}

std::optional<bool> FakeWindows::is_focused(const std::string& label) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(label);
  if (fail_queries || it == windows_.end()) return std::nullopt;
  return it->second.focused;
}

std::optional<bool> FakeWindows::is_fullscreen(const std::string& label) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(label);
  if (fail_queries || it == windows_.end()) return std::nullopt;
  return it->second.fullscreen;
}

bool FakeWindows::set_fullscreen(const std::string& label, bool on) {
  std::lock_guard lock(mutex_);
  if (!act(on ? "fullscreen-on" : "fullscreen-off", label)) return false;
  windows_[label].fullscreen = on;
  return true;
}

std::optional<ports::Rect> FakeWindows::outer_rect(const std::string& label) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(label);
  if (fail_queries || it == windows_.end()) return std::nullopt;
  return it->second.outer;
}

bool FakeWindows::set_outer_position(const std::string& label, ports::Point physical) {
  std::lock_guard lock(mutex_);
  if (!act("move", label)) return false;
  windows_[label].outer.x = physical.x;
  windows_[label].outer.y = physical.y;
  return true;
}

bool FakeWindows::set_inner_size_logical(const std::string& label, ports::Size logical) {
  std::lock_guard lock(mutex_);
  if (!act("resize", label)) return false;
  windows_[label].outer.width = logical.width;
  windows_[label].outer.height = logical.height;
  return true;
}

bool FakeWindows::request_attention(const std::string& label) {
  std::lock_guard lock(mutex_);
  return act("attention", label);
}

std::optional<std::int64_t> FakeWindows::native_handle(const std::string& label) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(label);
  if (it == windows_.end()) return std::nullopt;
  return it->second.handle;
}

FakeWindows::Window* FakeWindows::window(const std::string& label) {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : &it->second;
}

std::vector<std::string> FakeWindows::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void FakeWindows::clear_log() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

}  // namespace ardesia::testing
