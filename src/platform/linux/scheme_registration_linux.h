#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/desktop_entry_linux.h"

#include "ports/scheme_registration.h"

namespace ardesia::platform {

// The program's desktop entry in the user's applications folder, declaring
// x-scheme-handler/<scheme> with the link as "%u", and the user's
// mimeapps.list naming that entry the scheme's default handler. The entry
// names the program's icon and carries its launcher actions.
// https://specifications.freedesktop.org/shared-mime-info-spec/latest/ (x-scheme-handler)
class XdgSchemeRegistration final : public ports::SchemeRegistration {
 public:
  struct Places {
    std::filesystem::path applications;  // $XDG_DATA_HOME/applications
    std::filesystem::path mimeapps;      // $XDG_CONFIG_HOME/mimeapps.list
  };
  // `desktop_id` names the entry ("it.ardesia.desktop.desktop"). Empty places
  // (unknown folders) make every registration fail.
  XdgSchemeRegistration(Places places, std::string desktop_id, std::string product_name,
                        std::filesystem::path program, std::string icon = {},
                        std::vector<DesktopAction> actions = {});

  bool register_scheme(const std::string& scheme) override;

  std::string entry_text(const std::string& scheme) const;

 private:
  Places places_;
  std::string desktop_id_;
  std::string product_name_;
  std::filesystem::path program_;
  std::string icon_;
  std::vector<DesktopAction> actions_;
};

// The places from the XDG variables; the entry and its icon are named after
// `identifier`.
std::unique_ptr<ports::SchemeRegistration> make_xdg_scheme_registration(
    const std::string& identifier, std::string product_name, std::filesystem::path program,
    std::vector<DesktopAction> actions);

}  // namespace ardesia::platform
