#include "aggiornamenti/updater.h"

#include <algorithm>

#include "base/url.h"
#include "lib/config.h"

namespace ardesia::aggiornamenti {

std::optional<Updater> build_updater(const Config& config, const std::string& target) {
  const auto endpoint = parse_url(config.updater_endpoint());
  auto key = parse_minisign_public_key(config.updater_pubkey);
  auto running = parse_semver(config.version);
  if (!endpoint || endpoint->scheme != "https" || !key || !running || target.empty()) {
    return std::nullopt;
  }
  return Updater{config.updater_endpoint(), *key, std::move(*running), target};
}

std::string download_file_name(const std::string& url) {
  constexpr const char* kFallback = "aggiornamento";
  const auto parsed = parse_url(url);
  if (!parsed) return kFallback;
  const auto slash = parsed->path.rfind('/');
  const std::string name =
      slash == std::string::npos ? parsed->path : parsed->path.substr(slash + 1);
  const bool plain = std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
  if (name.empty() || !plain || name.front() == '.' || name.size() > 100) return kFallback;
  return name;
}

}  // namespace ardesia::aggiornamenti
