// minisign public keys and signatures, each the base64 of a file's text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "aggiornamenti/minisign.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ardesia::aggiornamenti;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto key = parse_minisign_public_key(text);
  const auto signature = parse_minisign_signature(text);
  if (signature) {
    trusted_comment_field(signature->trusted_comment, "version");
    // A parsed signature never verifies under a key of all zeros.
    if (verify_minisign(text, MinisignPublicKey{signature->key_id, {}}, *signature)) {
      __builtin_trap();
    }
  }
  if (key) trusted_comment_field(text, "timestamp");
  return 0;
}
