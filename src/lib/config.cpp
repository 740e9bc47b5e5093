#include "lib/config.h"

namespace ardesia {

std::string Config::site_host() const {
  std::string rest = site_origin;
  if (const auto scheme_end = rest.find("://"); scheme_end != std::string::npos) {
    rest.erase(0, scheme_end + 3);
  }
  if (const auto port = rest.find(':'); port != std::string::npos) rest.erase(port);
  if (const auto slash = rest.find('/'); slash != std::string::npos) rest.erase(slash);
  return rest;
}

std::string Config::site_domain() const {
  std::string host = site_host();
  if (host.starts_with("www.")) host.erase(0, 4);
  return host;
}

std::string Config::site_home() const { return site_origin + "/?app=desktop"; }

std::string Config::updater_endpoint() const { return site_origin + "/download/latest.json"; }

std::string Config::local_url(const std::string& page) const {
  return app_scheme + "://" + app_host + "/" + page;
}

}  // namespace ardesia
