#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ardesia::aggiornamenti {

// minisign formats: https://jedisct1.github.io/minisign/ (public key and
// signature files). Both arrive here as the base64 of the whole file's text.
using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

// Only the "ED" form (Ed25519 over the BLAKE2b-512 of the file) is read: the
// legacy "Ed" form signs the file itself, which cannot be checked without
// holding the whole file in memory.
struct MinisignSignature {
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  // Signed together with `signature` by `global_signature`.
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

std::optional<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_of_file);
std::optional<MinisignSignature> parse_minisign_signature(std::string_view base64_of_file);

// The value of one "key:value" field of a trusted comment, whose fields are
// separated by tabs ("timestamp:1765000000\tfile:x\tversion:0.6.0").
std::optional<std::string> trusted_comment_field(std::string_view comment, std::string_view key);

// True only when the key ids match, the data signature holds and the trusted
// comment's global signature holds.
bool verify_minisign(std::string_view data, const MinisignPublicKey& key,
                     const MinisignSignature& signature);
// The same for a file's content, read in pieces; false when the file cannot
// be read or holds more than `max_bytes`. Blocks for as long as reading the
// file takes: call it off the UI thread.
bool verify_minisign_file(const std::filesystem::path& file, const MinisignPublicKey& key,
                          const MinisignSignature& signature, std::uint64_t max_bytes);

}  // namespace ardesia::aggiornamenti
