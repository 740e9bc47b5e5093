#include "platform/linux/scheme_registration_linux.h"

#include "platform/linux/desktop_entry_linux.h"

namespace ardesia::platform {

XdgSchemeRegistration::XdgSchemeRegistration(Places places, std::string desktop_id,
                                             std::string product_name,
                                             std::filesystem::path program, std::string icon,
                                             std::vector<DesktopAction> actions)
    : places_(std::move(places)),
      desktop_id_(std::move(desktop_id)),
      product_name_(std::move(product_name)),
      program_(std::move(program)),
      icon_(std::move(icon)),
      actions_(std::move(actions)) {}

std::string XdgSchemeRegistration::entry_text(const std::string& scheme) const {
  const std::string icon_line = icon_.empty() ? std::string() : "Icon=" + icon_ + "\n";
  return with_actions(
      application_entry(product_name_, desktop_exec_argument(program_.string()) + " %u",
                        icon_line + "MimeType=x-scheme-handler/" + scheme + ";\nTerminal=false\n"),
      actions_, program_.string());
}

bool XdgSchemeRegistration::register_scheme(const std::string& scheme) {
  if (places_.applications.empty() || places_.mimeapps.empty()) return false;
  if (!write_text_file(places_.applications / desktop_id_, entry_text(scheme))) return false;
  // A list that exists but cannot be read is left alone rather than replaced.
  std::error_code error;
  const bool listed = std::filesystem::exists(places_.mimeapps, error);
  if (error) return false;
  const auto mimeapps = listed ? read_text_file(places_.mimeapps) : std::string();
  if (!mimeapps) return false;
  return write_text_file(
      places_.mimeapps,
      with_default_application(*mimeapps, "x-scheme-handler/" + scheme, desktop_id_));
}

std::unique_ptr<ports::SchemeRegistration> make_xdg_scheme_registration(
    const std::string& identifier, std::string product_name, std::filesystem::path program,
    std::vector<DesktopAction> actions) {
  const auto data = xdg_home("XDG_DATA_HOME", ".local/share");
  const auto config = xdg_home("XDG_CONFIG_HOME", ".config");
  XdgSchemeRegistration::Places places;
  if (data && config) places = {*data / "applications", *config / "mimeapps.list"};
  return std::make_unique<XdgSchemeRegistration>(places, identifier + ".desktop",
                                                 std::move(product_name), std::move(program),
                                                 identifier, std::move(actions));
}

}  // namespace ardesia::platform
