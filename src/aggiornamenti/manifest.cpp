#include "aggiornamenti/manifest.h"

#include "base/json.h"
#include "base/url.h"

namespace ardesia::aggiornamenti {
namespace {

std::optional<std::string> string_member(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Absent and null both mean "not given"; any other non-string is malformed.
bool read_optional_string(const Json& object, const char* key, std::optional<std::string>& out) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// The URL as read, written out again: the download then asks for exactly
// what was checked, whatever another reader would make of the original text
// ("hTtps:/host/x" has a host for us and none for some other parsers).
std::optional<std::string> https_url(const std::string& text) {
  const auto url = parse_url(text);
  if (!url || url->scheme != "https" || url->host.empty()) return std::nullopt;
  return strict_text(*url);
}

// The object that carries "url" and "signature" for this platform.
const Json* download_entry(const Json& manifest, std::string_view target) {
  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end()) return &manifest;
  if (!platforms->is_object()) return nullptr;
  const auto entry = platforms->find(std::string(target));
  if (entry == platforms->end() || !entry->is_object()) return nullptr;
  return &*entry;
}

}  // namespace

std::optional<UpdateManifest> parse_manifest(std::string_view body, std::string_view target) {
  if (body.size() > kManifestMaxBytes) return std::nullopt;
  const Json manifest = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!manifest.is_object()) return std::nullopt;

  UpdateManifest result;
  const auto version_text = string_member(manifest, "version");
  if (!version_text) return std::nullopt;
  const auto version = parse_semver(*version_text);
  if (!version) return std::nullopt;
  result.version_text = *version_text;
  result.version = *version;
  if (!read_optional_string(manifest, "notes", result.notes) ||
      !read_optional_string(manifest, "pub_date", result.pub_date)) {
    return std::nullopt;
  }

  const Json* entry = download_entry(manifest, target);
  if (!entry) return std::nullopt;
  const auto url_text = string_member(*entry, "url");
  auto url = url_text ? https_url(*url_text) : std::nullopt;
  auto signature = string_member(*entry, "signature");
  if (!url || !signature || signature->empty()) return std::nullopt;
  result.url = std::move(*url);
  result.signature = std::move(*signature);
  return result;
}

}  // namespace ardesia::aggiornamenti
