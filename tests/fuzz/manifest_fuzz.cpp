// The update manifest as the network could deliver it, with the checks its
// signature meets before anything is downloaded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "aggiornamenti/manifest.h"
#include "aggiornamenti/release_signature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ardesia::aggiornamenti;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto manifest = parse_manifest(body, "linux-x86_64");
  if (!manifest) return 0;
  // Whatever is accepted downloads over https only.
  if (!manifest->url.starts_with("https:")) __builtin_trap();
  // A key of all zeros (key id 0) and running version 0.0.0: a signature
  // that is taken names exactly the manifest's version.
  const Updater updater{"https://ardesia.test/download/latest.json", {}, {}, "linux-x86_64"};
  if (const auto signature = release_signature(*manifest, updater);
      signature &&
      trusted_comment_field(signature->trusted_comment, "version") != manifest->version_text) {
    __builtin_trap();
  }
  return 0;
}
