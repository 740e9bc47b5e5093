#include "aggiornamenti/minisign.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "unit/aggiornamenti/minisign_tool.h"

namespace ardesia::aggiornamenti {
namespace {

using testing::base64_decode;
using testing::base64_encode;
using testing::MinisignTool;

class MinisignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    signer_ = new MinisignTool;
    other_ = new MinisignTool;
  }
  static void TearDownTestSuite() {
    delete signer_;
    delete other_;
  }

  MinisignPublicKey key(const MinisignTool& tool = *signer_) const {
    return parse_minisign_public_key(tool.public_key_base64()).value();
  }
  MinisignSignature signature_of(std::string_view data) const {
    return parse_minisign_signature(signer_->sign(data)).value();
  }

  static inline MinisignTool* signer_ = nullptr;
  static inline MinisignTool* other_ = nullptr;
  const std::string installer_ = std::string(
      "\x7f"
      "ELF installer body\0with a NUL",
      29);
};

TEST_F(MinisignTest, ToolSignatureOfTheSameBytesVerifies) {
  const auto signature = signature_of(installer_);
  EXPECT_TRUE(verify_minisign(installer_, key(), signature));
}

TEST_F(MinisignTest, TamperedOrTruncatedDataFails) {
  const auto signature = signature_of(installer_);
  auto flipped = installer_;
  flipped[3] ^= 0x01;
  EXPECT_FALSE(verify_minisign(flipped, key(), signature));
  EXPECT_FALSE(verify_minisign(installer_.substr(0, installer_.size() - 1), key(), signature));
  EXPECT_FALSE(verify_minisign(installer_ + "x", key(), signature));
}

TEST_F(MinisignTest, SignatureFromAnotherKeyFails) {
  EXPECT_FALSE(verify_minisign(installer_, key(*other_), signature_of(installer_)));
}

TEST_F(MinisignTest, KeyWithTheRightIdButOtherBytesFails) {
  auto forged = key();
  forged.key = key(*other_).key;
  EXPECT_FALSE(verify_minisign(installer_, forged, signature_of(installer_)));
}

TEST_F(MinisignTest, KeyIdMismatchFailsEvenWhenTheKeyItselfMatches) {
  auto renamed = key();
  renamed.key_id[0] ^= 0x01;
  EXPECT_FALSE(verify_minisign(installer_, renamed, signature_of(installer_)));
}

TEST_F(MinisignTest, EditedTrustedCommentFails) {
  auto text = base64_decode(signer_->sign(installer_, false, "timestamp:1"));
  const auto at = text.find("trusted comment: timestamp:1");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 28, "trusted comment: timestamp:2");
  const auto signature = parse_minisign_signature(base64_encode(text));
  ASSERT_TRUE(signature);
  EXPECT_EQ(signature->trusted_comment, "timestamp:2");
  EXPECT_FALSE(verify_minisign(installer_, key(), *signature));
}

TEST_F(MinisignTest, FileIsVerifiedFromDiskInPiecesUpToItsSizeLimit) {
  // A folder of this run's own: two runs of the tests on one machine share the
  // temporary folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("ardesia-verify-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  // Larger than one read piece, so the hash runs over several.
  std::string big(200'000, 'a');
  for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>(i % 251);
  std::ofstream(folder / "setup", std::ios::binary) << big;
  const auto signature = signature_of(big);
  EXPECT_TRUE(verify_minisign_file(folder / "setup", key(), signature, big.size()));
  // One byte over the limit is refused, however well it is signed.
  EXPECT_FALSE(verify_minisign_file(folder / "setup", key(), signature, big.size() - 1));
  std::ofstream(folder / "setup", std::ios::binary | std::ios::app) << "!";
  EXPECT_FALSE(verify_minisign_file(folder / "setup", key(), signature, big.size() + 1));
  EXPECT_FALSE(verify_minisign_file(folder / "missing", key(), signature, big.size()));
  std::filesystem::remove_all(folder);
}

// minisign names the key id in the comment without leading zeros: the
// configured text is 152 base64 characters for most keys, a few fewer for an
// id that starts with zero digits, and both are taken.
TEST(MinisignKeyText, ConfiguredFormIsTheBase64OfTheKeyFileWhateverTheIdsLength) {
  const MinisignTool tool;
  const std::string configured = tool.public_key_base64();
  EXPECT_LE(configured.size(), 152u);
  EXPECT_TRUE(parse_minisign_public_key(configured));
  // An id of 14 digits, as minisign writes one that starts with 00: 148 characters.
  const auto text = base64_decode(configured);
  const auto short_id =
      "untrusted comment: minisign public key 9A41B3C2D1E0F7\n" + text.substr(text.find('\n') + 1);
  EXPECT_TRUE(parse_minisign_public_key(base64_encode(short_id)));
}

TEST(MinisignKeyText, MalformedKeysAreRejected) {
  const MinisignTool tool;
  const auto text = base64_decode(tool.public_key_base64());
  const auto second_line = text.substr(text.find('\n') + 1);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"not base64", "not base64!"},
      {"raw key line, no comment", base64_encode(second_line)},
      {"extra line", base64_encode(text + "more\n")},
      {"truncated key", base64_encode(text.substr(0, text.size() - 5) + "\n")},
      {"comment without prefix", base64_encode("minisign public key\n" + second_line)},
      {"base64 with trailing junk", tool.public_key_base64() + "@"},
  };
  for (const auto& [name, input] : cases) {
    EXPECT_FALSE(parse_minisign_public_key(input)) << name;
  }
}

TEST(MinisignSignatureText, MalformedSignaturesAreRejected) {
  const MinisignTool tool;
  const auto text = base64_decode(tool.sign("data"));
  auto with_algorithm = [&](const char* algorithm) {
    const auto start = text.find('\n') + 1;
    const auto end = text.find('\n', start);
    auto blob = base64_decode(text.substr(start, end - start));
    blob.replace(0, 2, algorithm);
    return base64_encode(text.substr(0, start) + base64_encode(blob) + text.substr(end));
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"not base64", "%%%"},
      {"three lines", base64_encode(text.substr(0, text.rfind('\n', text.size() - 2) + 1))},
      {"no trusted prefix", base64_encode([&] {
         auto edited = text;
         edited.replace(edited.find("\ntrusted comment: ") + 1, 17, "comment: ");
         return edited;
       }())},
      {"unknown algorithm", with_algorithm("Ex")},
      // The legacy form signs the file itself: checking it needs the whole
      // file in memory, so it is not taken.
      {"legacy form, as signed", tool.sign("data", /*legacy=*/true)},
      {"key algorithm", with_algorithm("XD")},
  };
  for (const auto& [name, input] : cases) {
    EXPECT_FALSE(parse_minisign_signature(input)) << name;
  }
  EXPECT_TRUE(parse_minisign_signature(with_algorithm("ED")));
}

}  // namespace
}  // namespace ardesia::aggiornamenti
