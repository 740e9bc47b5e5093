#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ports/autostart.h"

namespace ardesia::platform {

// Start at sign-in through an XDG autostart entry that runs the program with
// "--nascosta". https://specifications.freedesktop.org/autostart-spec/latest/
// The entry is off when Hidden=true or X-GNOME-Autostart-enabled=false (what
// GNOME's own switch writes). Switching keeps every line the member added
// or changed, except the program the entry starts and the two switches; an
// entry just as the app wrote it is removed when switched off.
class XdgAutostart final : public ports::Autostart {
 public:
  // `entry` is the desktop entry's path (empty when the config folder is
  // unknown: every call then fails); `program` the executable it launches.
  XdgAutostart(std::filesystem::path entry, std::string product_name, std::filesystem::path program,
               std::string icon = {});

  std::optional<bool> is_enabled() override;
  bool enable() override;
  bool disable() override;

  // The entry's text.
  std::string entry_text() const;

 private:
  std::string entry_exec() const;
  // A member's entry, switched on or off.
  std::string switched_text(const std::string& text, bool on) const;

  std::filesystem::path entry_;
  std::string product_name_;
  std::filesystem::path program_;
  std::string icon_;
};

// $XDG_CONFIG_HOME/autostart/ardesia.desktop for the given program, with the
// icon named `icon`.
std::unique_ptr<ports::Autostart> make_xdg_autostart(std::string product_name,
                                                     std::filesystem::path program,
                                                     std::string icon);

}  // namespace ardesia::platform
