#include "aggiornamenti/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace ardesia::aggiornamenti {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::size_t kKeyBlobSize = 2 + 8 + 32;
constexpr std::size_t kSignatureBlobSize = 2 + 8 + 64;

// Strict standard base64: the whole text must decode, with nothing left over.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// The file's lines without line ends; a final empty line is dropped.
std::optional<std::vector<std::string>> decoded_lines(std::string_view base64_of_file) {
  const auto bytes = decode_base64(base64_of_file);
  if (!bytes) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  while (!text.empty()) {
    const auto newline = text.find('\n');
    auto line = text.substr(0, newline);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return lines;
}

template <std::size_t N>
void copy_bytes(std::array<std::uint8_t, N>& out, const std::vector<std::uint8_t>& in,
                std::size_t offset) {
  std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(offset), N, out.begin());
}

bool ensure_sodium() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool verify_detached(const std::array<std::uint8_t, 64>& signature, const std::uint8_t* message,
                     std::size_t length, const MinisignPublicKey& key) {
  return crypto_sign_verify_detached(signature.data(), message, length, key.key.data()) == 0;
}

// The global signature covers the data signature followed by the trusted comment.
bool verify_global(const MinisignPublicKey& key, const MinisignSignature& signature) {
  std::vector<std::uint8_t> signed_part(signature.signature.begin(), signature.signature.end());
  signed_part.insert(signed_part.end(), signature.trusted_comment.begin(),
                     signature.trusted_comment.end());
  return verify_detached(signature.global_signature, signed_part.data(), signed_part.size(), key);
}

bool verify_message(const std::uint8_t* message, std::size_t length, const MinisignPublicKey& key,
                    const MinisignSignature& signature) {
  return signature.key_id == key.key_id &&
         verify_detached(signature.signature, message, length, key) &&
         verify_global(key, signature);
}

using Digest = std::array<std::uint8_t, crypto_generichash_BYTES_MAX>;

}  // namespace

std::optional<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_of_file) {
  const auto lines = decoded_lines(base64_of_file);
  if (!lines || lines->size() != 2 || !(*lines)[0].starts_with(kUntrustedPrefix)) {
    return std::nullopt;
  }
  const auto blob = decode_base64((*lines)[1]);
  if (!blob || blob->size() != kKeyBlobSize || (*blob)[0] != 'E' || (*blob)[1] != 'd') {
    return std::nullopt;
  }
  MinisignPublicKey key;
  copy_bytes(key.key_id, *blob, 2);
  copy_bytes(key.key, *blob, 10);
  return key;
}

std::optional<MinisignSignature> parse_minisign_signature(std::string_view base64_of_file) {
  const auto lines = decoded_lines(base64_of_file);
  if (!lines || lines->size() != 4 || !(*lines)[0].starts_with(kUntrustedPrefix) ||
      !(*lines)[2].starts_with(kTrustedPrefix)) {
    return std::nullopt;
  }
  const auto blob = decode_base64((*lines)[1]);
  const auto global = decode_base64((*lines)[3]);
  if (!blob || blob->size() != kSignatureBlobSize || !global || global->size() != 64 ||
      (*blob)[0] != 'E' || (*blob)[1] != 'D') {
    return std::nullopt;
  }
  MinisignSignature signature;
  copy_bytes(signature.key_id, *blob, 2);
  copy_bytes(signature.signature, *blob, 10);
  signature.trusted_comment = (*lines)[2].substr(kTrustedPrefix.size());
  copy_bytes(signature.global_signature, *global, 0);
  return signature;
}

std::optional<std::string> trusted_comment_field(std::string_view comment, std::string_view key) {
  while (!comment.empty()) {
    const auto tab = comment.find('\t');
    const std::string_view field = comment.substr(0, tab);
    if (field.size() > key.size() && field.starts_with(key) && field[key.size()] == ':') {
      return std::string(field.substr(key.size() + 1));
    }
    if (tab == std::string_view::npos) break;
    comment.remove_prefix(tab + 1);
  }
  return std::nullopt;
}

bool verify_minisign(std::string_view data, const MinisignPublicKey& key,
                     const MinisignSignature& signature) {
  if (!ensure_sodium()) return false;
  Digest digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), nullptr, 0);
  return verify_message(digest.data(), digest.size(), key, signature);
}

bool verify_minisign_file(const std::filesystem::path& file, const MinisignPublicKey& key,
                          const MinisignSignature& signature, std::uint64_t max_bytes) {
  if (!ensure_sodium()) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<char> chunk(64 * 1024);
  std::uint64_t total = 0;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::uint64_t>(in.gcount());
    total += got;
    if (total > max_bytes) return false;
    crypto_generichash_update(&state, reinterpret_cast<const std::uint8_t*>(chunk.data()), got);
  }
  if (in.bad()) return false;
  Digest digest{};
  crypto_generichash_final(&state, digest.data(), digest.size());
  return verify_message(digest.data(), digest.size(), key, signature);
}

}  // namespace ardesia::aggiornamenti
