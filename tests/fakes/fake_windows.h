#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ports/windows.h"

namespace ardesia::testing {

// Windows kept as plain records; every call is also logged as "op:label" so
// tests can check order ("unminimize:main", "show:main", "focus:main").
class FakeWindows final : public ports::Windows {
 public:
  struct Window {
    ports::WindowSpec spec;
    bool visible = false;
    bool focused = false;
    bool fullscreen = false;
    ports::Rect outer{0, 0, 800, 600};
    std::int64_t handle = 0;
  };

  bool create(const ports::WindowSpec& spec) override;
  bool exists(const std::string& label) const override;
  bool destroy(const std::string& label) override;
  bool show(const std::string& label) override;
  bool hide(const std::string& label) override;
  bool focus(const std::string& label) override;
  bool unminimize(const std::string& label) override;
  // Logged; the window stays visible, as an iconic window is.
  bool minimize(const std::string& label) override;
  bool bring_to_foreground(const std::string& label) override;
  std::optional<bool> is_visible(const std::string& label) const override;
  std::optional<bool> is_focused(const std::string& label) const override;
  std::optional<bool> is_fullscreen(const std::string& label) const override;
  bool set_fullscreen(const std::string& label, bool on) override;
  std::optional<ports::Rect> outer_rect(const std::string& label) const override;
  bool set_outer_position(const std::string& label, ports::Point physical) override;
  bool set_inner_size_logical(const std::string& label, ports::Size logical) override;
  bool request_attention(const std::string& label) override;
  // The handle is the window's creation number, from 1 up.
  std::optional<std::int64_t> native_handle(const std::string& label) const override;

  // Test access. The map is only touched from the test thread in assertions.
  Window* window(const std::string& label);
  std::vector<std::string> log() const;
  void clear_log();
  // When set, is_* queries fail (return nullopt) for every window.
  bool fail_queries = false;

 private:
  bool act(const std::string& op, const std::string& label);
  mutable std::mutex mutex_;
  std::map<std::string, Window> windows_;
  std::vector<std::string> log_;
  std::int64_t created_ = 0;
};

}  // namespace ardesia::testing
