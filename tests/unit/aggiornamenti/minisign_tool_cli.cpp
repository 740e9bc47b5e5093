#include "unit/aggiornamenti/minisign_tool.h"

#include <sodium.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

namespace ardesia::testing {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

void run(const std::string& command) {
  if (std::system((command + " </dev/null >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
}

}  // namespace

MinisignTool::MinisignTool() {
  static std::atomic<int> counter{0};
  folder_ = std::filesystem::temp_directory_path() /
            ("ardesia-minisign-" + std::to_string(std::random_device{}()) + "-" +
             std::to_string(++counter));
  std::filesystem::create_directories(folder_);
  run("minisign -G -W -f -p " + quoted(folder_ / "key.pub") + " -s " + quoted(folder_ / "key.sec"));
}

MinisignTool::~MinisignTool() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string MinisignTool::public_key_base64() const {
  return base64_encode(read_file(folder_ / "key.pub"));
}

std::string MinisignTool::sign(std::string_view data, bool legacy,
                               const std::string& trusted_comment) const {
  const auto file = folder_ / "data";
  const auto signature = folder_ / "data.minisig";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
  run(std::string("minisign -S") + (legacy ? " -l" : "") + " -s " + quoted(folder_ / "key.sec") +
      " -m " + quoted(file) + " -x " + quoted(signature) + " -t '" + trusted_comment + "'");
  return base64_encode(read_file(signature));
}

std::string base64_encode(std::string_view bytes) {
  std::vector<char> text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  return text.data();
}

std::string base64_decode(std::string_view text) {
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw std::runtime_error("bad base64");
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace ardesia::testing
