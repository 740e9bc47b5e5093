#include "aggiornamenti/install_record.h"

#include "base/json.h"
#include "base/path_text.h"
#include "lib/app_files.h"

namespace ardesia::aggiornamenti {
namespace {

constexpr const char* kVersionKey = "versione";
constexpr const char* kToldKey = "avvisato";
constexpr const char* kInstallerKey = "installatore";
constexpr const char* kUrlKey = "url";
constexpr const char* kSignatureKey = "firma";

std::string string_or_empty(const Json& json, const char* key) {
  const auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<InstallRecord> load_install_record(const ports::Paths& paths) {
  const auto file = app_file(paths, kInstallRecordFile);
  if (!file) return std::nullopt;
  const auto text = read_utf8_file(*file);
  if (!text) return std::nullopt;
  const Json json = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto version_text = json.find(kVersionKey);
  const auto told = json.find(kToldKey);
  if (version_text == json.end() || !version_text->is_string() || told == json.end() ||
      !told->is_boolean()) {
    return std::nullopt;
  }
  auto version = parse_semver(version_text->get<std::string>());
  if (!version) return std::nullopt;
  InstallRecord record{std::move(*version), version_text->get<std::string>(), told->get<bool>()};
  const auto installer = json.find(kInstallerKey);
  if (installer != json.end() && installer->is_string() && !installer->get<std::string>().empty()) {
    record.installer = path_from_utf8(installer->get<std::string>());
  }
  record.url = string_or_empty(json, kUrlKey);
  record.signature = string_or_empty(json, kSignatureKey);
  return record;
}

void save_install_record(const ports::Paths& paths, const InstallRecord& record) {
  const auto file = app_file(paths, kInstallRecordFile);
  if (!file) return;
  Json json = {{kVersionKey, record.version_text},
               {kToldKey, record.failure_told},
               {kUrlKey, record.url},
               {kSignatureKey, record.signature}};
  if (record.installer) json[kInstallerKey] = utf8_from_path(*record.installer);
  write_file_atomically(*file, json.dump());
}

bool install_did_not_take(const InstallRecord& record, const SemVer& running) {
  return running < record.version;
}

bool offers_release_that_did_not_take(const InstallRecord& record, const SemVer& running,
                                      const UpdateManifest& manifest) {
  if (!install_did_not_take(record, running)) return false;
  if (record.url.empty() && record.signature.empty()) {
    return manifest.version_text == record.version_text;
  }
  return manifest.url == record.url && manifest.signature == record.signature;
}

}  // namespace ardesia::aggiornamenti
