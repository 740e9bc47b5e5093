#include "platform/linux/autostart_linux.h"

#include "platform/linux/desktop_entry_linux.h"

namespace ardesia::platform {
namespace {

constexpr const char* kHiddenStartArgument = "--nascosta";

}  // namespace

XdgAutostart::XdgAutostart(std::filesystem::path entry, std::string product_name,
                           std::filesystem::path program, std::string icon)
    : entry_(std::move(entry)),
      product_name_(std::move(product_name)),
      program_(std::move(program)),
      icon_(std::move(icon)) {}

std::string XdgAutostart::entry_text() const {
  return application_entry(product_name_,
                           desktop_exec_argument(program_.string()) + " " + kHiddenStartArgument,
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
  // The desktop marks an autostart entry it must skip with Hidden=true.
  return text->find("\nHidden=true") == std::string::npos;
}

bool XdgAutostart::enable() { return !entry_.empty() && write_text_file(entry_, entry_text()); }

bool XdgAutostart::disable() {
  if (entry_.empty()) return false;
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
