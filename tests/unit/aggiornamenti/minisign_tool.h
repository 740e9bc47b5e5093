#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ardesia::testing {

// A minisign key pair, and signatures made with it. Where the minisign
// command-line tool runs (Linux) the keys and signatures come from it, so the
// verifier is checked against the reference implementation; the Windows build
// under Wine cannot start it and signs with libsodium in the same format.
class MinisignTool {
 public:
  MinisignTool();
  ~MinisignTool();
  MinisignTool(const MinisignTool&) = delete;
  MinisignTool& operator=(const MinisignTool&) = delete;

  // Base64 of the public-key file's text, as the configuration holds it.
  std::string public_key_base64() const;
  // Base64 of the signature file's text, as a manifest carries it.
  // `legacy` signs the file itself ("Ed") instead of its BLAKE2b hash ("ED").
  std::string sign(std::string_view data, bool legacy = false,
                   const std::string& trusted_comment = "timestamp:1765000000") const;

 private:
  struct Keys;
  std::unique_ptr<Keys> keys_;
};

std::string base64_encode(std::string_view bytes);
std::string base64_decode(std::string_view text);

}  // namespace ardesia::testing
