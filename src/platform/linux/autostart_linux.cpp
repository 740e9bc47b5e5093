#include "platform/linux/autostart_linux.h"

#include "platform/linux/desktop_entry_linux.h"

namespace ardesia::platform {
namespace {

constexpr const char* kHiddenStartArgument = "--nascosta";
constexpr std::string_view kGroup = "Desktop Entry";
// The switches desktops read: XDG autostart's Hidden (all of them), GNOME's own key.
constexpr std::string_view kHidden = "Hidden";
constexpr std::string_view kGnomeEnabled = "X-GNOME-Autostart-enabled";

// Desktop entry booleans as GLib reads them.
bool value_is(const std::optional<std::string>& value, bool expected) {
  if (!value) return false;
  return expected ? (*value == "true" || *value == "1") : (*value == "false" || *value == "0");
}

}  // namespace

XdgAutostart::XdgAutostart(std::filesystem::path entry, std::string product_name,
                           std::filesystem::path program, std::string icon)
    : entry_(std::move(entry)),
      product_name_(std::move(product_name)),
      program_(std::move(program)),
      icon_(std::move(icon)) {}

std::string XdgAutostart::entry_exec() const {
  return desktop_exec_argument(program_.string()) + " " + kHiddenStartArgument;
}

std::string XdgAutostart::entry_text() const {
  return application_entry(product_name_, entry_exec(),
                           (icon_.empty() ? std::string() : "Icon=" + icon_ + "\n") +
                               "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
}

std::optional<bool> XdgAutostart::is_enabled() {
  if (entry_.empty()) return std::nullopt;
  std::error_code error;
  const bool present = std::filesystem::exists(entry_, error);
  if (error) return std::nullopt;
  if (!present) return false;
  const auto text = read_text_file(entry_);
  if (!text) return std::nullopt;
  return !value_is(group_value(*text, kGroup, kHidden), true) &&
         !value_is(group_value(*text, kGroup, kGnomeEnabled), false);
}

std::string XdgAutostart::switched_text(const std::string& text, bool on) const {
  std::string out = with_group_value(text, kGroup, kHidden,
                                     on ? std::nullopt : std::optional<std::string_view>("true"));
  out = with_group_value(out, kGroup, kGnomeEnabled, on ? "true" : "false");
  if (!on) return out;
  out = with_group_value(out, kGroup, "Type", "Application");
  out = with_group_value(out, kGroup, "Exec", entry_exec());
  if (!group_value(out, kGroup, "Name")) out = with_group_value(out, kGroup, "Name", product_name_);
  return out;
}

bool XdgAutostart::enable() {
  if (entry_.empty()) return false;
  // A member's entry (edited by hand, or switched off by the desktop) keeps
  // their lines; only the program it starts and the switches change.
  const auto text = read_text_file(entry_);
  const bool own = !text || !has_group(*text, kGroup);
  return write_text_file(entry_, own ? entry_text() : switched_text(*text, true));
}

bool XdgAutostart::disable() {
  if (entry_.empty()) return false;
  const auto text = read_text_file(entry_);
  if (text && *text != entry_text() && has_group(*text, kGroup)) {
    // The member's edits stay, switched off the way every desktop reads.
    return write_text_file(entry_, switched_text(*text, false));
  }
  std::error_code error;
  std::filesystem::remove(entry_, error);
  return !error;
}

std::unique_ptr<ports::Autostart> make_xdg_autostart(std::string product_name,
                                                     std::filesystem::path program,
                                                     std::string icon) {
  const auto config = xdg_home("XDG_CONFIG_HOME", ".config");
  return std::make_unique<XdgAutostart>(
      config ? *config / "autostart" / "ardesia.desktop" : std::filesystem::path(),
      std::move(product_name), std::move(program), std::move(icon));
}

}  // namespace ardesia::platform
