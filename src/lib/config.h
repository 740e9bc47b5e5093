#pragma once

#include <string>

#include "base/target_system.h"
#include "base/url.h"

namespace ardesia {

// Engine switches of the one web environment every window of the app runs in.
inline constexpr const char* kBrowserArguments =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection,AudioServiceOutOfProcess";

// Everything fixed at build time. Tests build their own with their own origin.
struct Config {
  std::string product_name = "Ardesia";
  std::string identifier = "it.ardesia.desktop";
  std::string version = "0.5.5";
  // "linux" or "windows": the site may show help for the member's system.
  std::string os_name = std::string(target_os());
  std::string description = "Ardesia per computer";
  // "https://host[:port]" without a trailing slash.
  std::string site_origin;
  std::string updater_pubkey;
  std::string discord_app_id;
  std::string discord_invite;
  std::string store_product_id;
  // Scheme and host under which the shell serves the embedded pages.
  std::string app_scheme = kAppScheme;
  std::string app_host = "avvio";
  // Given once to the web environment, unchanged, where the engine
  // understands them (WebView2); the Qt shell does not pass them on.
  std::string browser_args = kBrowserArguments;
  // Text of the bridge script injected at document start into the main window.
  std::string bridge_script;

  // Host of the site origin ("www.ardesia.it").
  std::string site_host() const;
  // The site's registrable domain: the origin's host without a leading "www."
  // ("ardesia.it"). Sub-domains of it count as the site.
  std::string site_domain() const;
  // "<origin>/?app=desktop".
  std::string site_home() const;
  std::string updater_endpoint() const;
  // URL of an embedded page ("index.html?p=/x" → "ardesia-app://avvio/index.html?p=/x").
  std::string local_url(const std::string& page) const;
};

// The configuration this binary was built with.
Config build_config();

}  // namespace ardesia
