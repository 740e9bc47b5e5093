#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ports/taskbar.h"

namespace ardesia::testing {

class FakeTaskbar final : public ports::Taskbar {
 public:
  struct Badge {
    ports::Image image;
    std::uint32_t count = 0;
  };
  struct ThumbBar {
    std::int64_t window = 0;
    ports::ThumbIcons icons;
    ports::ThumbBarEvents events;
  };

  bool set_badge(const std::string& label, const ports::Image& image,
                 std::uint32_t count) override {
    badges[label] = Badge{image, count};
    ++changes;
    return true;
  }
  bool clear_badge(const std::string& label) override {
    badges.erase(label);
    ++changes;
    return true;
  }
  bool set_jump_list(const std::vector<ports::JumpTask>& tasks) override {
    note("jump list");
    jump_list = tasks;
    return true;
  }
  bool attach_thumb_bar(std::int64_t window, const ports::ThumbIcons& icons,
                        ports::ThumbBarEvents events) override {
    note("attach");
    if (refuse_attach) return false;
    thumb_bar = ThumbBar{window, icons, std::move(events)};
    return true;
  }
  bool add_thumb_buttons(const std::vector<ports::ThumbButton>& buttons) override {
    note("add");
    if (!button_exists) return false;
    shown_buttons = buttons;
    return true;
  }
  bool update_thumb_buttons(const std::vector<ports::ThumbButton>& buttons) override {
    note("update");
    if (!button_exists) return false;
    shown_buttons = buttons;
    return true;
  }

  std::optional<Badge> badge(const std::string& label) const {
    const auto it = badges.find(label);
    if (it == badges.end()) return std::nullopt;
    return it->second;
  }

  std::map<std::string, Badge> badges;
  int changes = 0;
  std::optional<std::vector<ports::JumpTask>> jump_list;
  std::optional<ThumbBar> thumb_bar;
  std::vector<ports::ThumbButton> shown_buttons;
  // Jump-list and toolbar calls in order ("jump list", "attach", "add", "update").
  std::vector<std::string> calls;
  // Runs at each of those calls, before it acts, to look at the rest of the desktop.
  std::function<void(const std::string& call)> on_call;
  // The taskbar cannot be reached: the toolbar is never attached.
  bool refuse_attach = false;
  // Whether the window's taskbar button exists, which adding and updating need.
  bool button_exists = true;

 private:
  void note(const std::string& call) {
    calls.push_back(call);
    if (on_call) on_call(call);
  }
};

}  // namespace ardesia::testing
