#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ports/tray.h"

namespace ardesia::testing {

class FakeTray final : public ports::Tray {
 public:
  struct Icon {
    std::string tooltip;
    // Empty while the application's icon shows.
    std::optional<ports::Image> image;
    ports::TrayHandler handler;
  };

  bool create(const std::string& id, const std::string& tooltip,
              ports::TrayHandler handler) override;
  bool set_tooltip(const std::string& id, const std::string& text) override;
  bool set_image(const std::string& id, const std::optional<ports::Image>& image) override;
  bool host_present() const override;

  // Delivers an event to the icon's handler, as the desktop would.
  void send(const std::string& id, const ports::TrayEvent& event);

  const Icon* icon(const std::string& id) const;
  // Every image change in order (empty = application icon).
  std::vector<std::optional<ports::Image>> image_changes;
  // Simulates a build without the application's icon.
  bool fail_create = false;
  // What host_present() answers: a desktop with or without a tray.
  bool host = true;

 private:
  std::map<std::string, Icon> icons_;
};

}  // namespace ardesia::testing
