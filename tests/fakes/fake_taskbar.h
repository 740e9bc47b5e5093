#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "shell/taskbar.h"

namespace ardesia::testing {

class FakeTaskbar final : public shell::Taskbar {
 public:
  struct Badge {
    shell::Image image;
    std::uint32_t count = 0;
  };

  bool set_badge(const std::string& label, const shell::Image& image,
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

  std::optional<Badge> badge(const std::string& label) const {
    const auto it = badges.find(label);
    if (it == badges.end()) return std::nullopt;
    return it->second;
  }

  std::map<std::string, Badge> badges;
  int changes = 0;
};

}  // namespace ardesia::testing
