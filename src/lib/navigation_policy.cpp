#include "lib/navigation_policy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "base/url.h"
#include "lib/app.h"

namespace ardesia {
namespace {

constexpr std::array<std::string_view, 3> kDiscordSignInPrefixes{"/oauth2", "/login",
                                                                 "/api/oauth2"};

// Only these schemes leave for the desktop's handlers: a link in a post could
// otherwise name any scheme the desktop knows (file:, smb:, other programs'
// handlers) and have it opened with no question asked.
constexpr std::array<std::string_view, 4> kHandedOutSchemes{"https", "http", "mailto", "tel"};

bool is_discord_sign_in(const Url& url) {
  if (url.scheme != "https" || !host_within(url.host, kDiscordDomain)) return false;
  for (const auto prefix : kDiscordSignInPrefixes) {
    if (url.path.starts_with(prefix)) return true;
  }
  return false;
}

// Read from the text itself, so that a link we do not parse (a host that
// needs IDNA) still reaches the desktop's browser, which reads it.
std::string scheme_of(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = text.substr(0, colon);
  for (char& c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

}  // namespace

bool navigation_allowed(const Config& config, const std::string& text) {
  const auto url = parse_url(text);
  if (!url) return false;
  if (url->scheme == "blob" || url->scheme == "data") return true;
  // The embedded pages by scheme and host together: the host alone under
  // http would be a single-label name that the local network resolves.
  if (url->scheme == config.app_scheme && url->host == config.app_host) return true;
  if (url->scheme == "https" && host_within(url->host, config.site_domain())) return true;
  return is_discord_sign_in(*url);
}

bool handed_to_desktop(std::string_view scheme) {
  return std::find(kHandedOutSchemes.begin(), kHandedOutSchemes.end(), scheme) !=
         kHandedOutSchemes.end();
}

namespace {

bool refuse_and_hand_out(App& app, const std::string& url) {
  if (handed_to_desktop(scheme_of(url))) app.ports.opener.open_url(url);
  return false;
}

}  // namespace

bool handle_main_navigation(App& app, const std::string& url) {
  if (navigation_allowed(app.config, url)) return true;
  return refuse_and_hand_out(app, url);
}

bool handle_local_window_navigation(App& app, const std::string& text) {
  const auto url = parse_url(text);
  if (url && url->scheme == app.config.app_scheme && url->host == app.config.app_host) return true;
  if (url && url->scheme == "data") return true;
  return refuse_and_hand_out(app, text);
}

}  // namespace ardesia
