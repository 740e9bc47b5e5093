#include <sodium.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "unit/aggiornamenti/minisign_tool.h"

namespace ardesia::testing {
namespace {

using Bytes = std::basic_string<unsigned char>;

std::string text_of(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Signs `message` with the secret key: the 64-byte detached signature.
Bytes detached(const Bytes& message, const std::array<unsigned char, 64>& secret) {
  Bytes signature(crypto_sign_BYTES, 0);
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secret.data());
  return signature;
}

// The key id as minisign's comment shows it: a little-endian number in hex.
std::string key_id_text(const std::array<unsigned char, 8>& key_id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (auto byte = key_id.rbegin(); byte != key_id.rend(); ++byte) {
    text += kHex[*byte >> 4];
    text += kHex[*byte & 0x0f];
  }
  return text;
}

}  // namespace

// The layout of minisign's files: algorithm ("Ed" key, "ED" hashed or "Ed"
// legacy signature), an 8-byte key id, then the key or the signature.
struct MinisignTool::Keys {
  std::array<unsigned char, 32> public_key{};
  std::array<unsigned char, 64> secret_key{};
  std::array<unsigned char, 8> key_id{};
};

MinisignTool::MinisignTool() : keys_(std::make_unique<Keys>()) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  crypto_sign_keypair(keys_->public_key.data(), keys_->secret_key.data());
  randombytes_buf(keys_->key_id.data(), keys_->key_id.size());
}

MinisignTool::~MinisignTool() = default;

std::string MinisignTool::public_key_base64() const {
  Bytes blob{'E', 'd'};
  blob.append(keys_->key_id.begin(), keys_->key_id.end());
  blob.append(keys_->public_key.begin(), keys_->public_key.end());
  return base64_encode("untrusted comment: minisign public key " + key_id_text(keys_->key_id) +
                       "\n" + base64_encode(text_of(blob)) + "\n");
}

std::string MinisignTool::sign(std::string_view data, bool legacy,
                               const std::string& trusted_comment) const {
  Bytes message(data.begin(), data.end());
  if (!legacy) {
    Bytes digest(crypto_generichash_BYTES_MAX, 0);
    crypto_generichash(digest.data(), digest.size(), message.data(), message.size(), nullptr, 0);
    message = digest;
  }
  const Bytes signature = detached(message, keys_->secret_key);
  Bytes blob{'E', legacy ? static_cast<unsigned char>('d') : static_cast<unsigned char>('D')};
  blob.append(keys_->key_id.begin(), keys_->key_id.end());
  blob += signature;
  Bytes global_part = signature;
  global_part.append(trusted_comment.begin(), trusted_comment.end());
  const Bytes global = detached(global_part, keys_->secret_key);
  return base64_encode("untrusted comment: signature\n" + base64_encode(text_of(blob)) + "\n" +
                       "trusted comment: " + trusted_comment + "\n" +
                       base64_encode(text_of(global)) + "\n");
}

}  // namespace ardesia::testing
