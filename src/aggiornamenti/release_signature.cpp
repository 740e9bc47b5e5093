#include "aggiornamenti/release_signature.h"

namespace ardesia::aggiornamenti {

std::optional<MinisignSignature> release_signature(const UpdateManifest& manifest,
                                                   const Updater& updater) {
  auto signature = parse_minisign_signature(manifest.signature);
  if (!signature || signature->key_id != updater.key.key_id) return std::nullopt;
  const auto named = trusted_comment_field(signature->trusted_comment, "version");
  if (!named || *named != manifest.version_text) return std::nullopt;
  const auto version = parse_semver(*named);
  if (!version || !(updater.running < *version)) return std::nullopt;
  return signature;
}

}  // namespace ardesia::aggiornamenti
