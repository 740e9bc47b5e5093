#include "unit/aggiornamenti/minisign_tool.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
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

struct MinisignTool::Keys {
  std::filesystem::path folder;  // the key files, with the data being signed
};

MinisignTool::MinisignTool() : keys_(std::make_unique<Keys>()) {
  static std::atomic<int> counter{0};
  const auto& folder = keys_->folder =
      std::filesystem::temp_directory_path() /
      ("ardesia-minisign-" + std::to_string(std::random_device{}()) + "-" +
       std::to_string(++counter));
  std::filesystem::create_directories(folder);
  run("minisign -G -W -f -p " + quoted(folder / "key.pub") + " -s " + quoted(folder / "key.sec"));
}

MinisignTool::~MinisignTool() {
  std::error_code ignored;
  std::filesystem::remove_all(keys_->folder, ignored);
}

std::string MinisignTool::public_key_base64() const {
  return base64_encode(read_file(keys_->folder / "key.pub"));
}

std::string MinisignTool::sign(std::string_view data, bool legacy,
                               const std::string& trusted_comment) const {
  const auto& folder = keys_->folder;
  const auto file = folder / "data";
  const auto signature = folder / "data.minisig";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
  run(std::string("minisign -S") + (legacy ? " -l" : "") + " -s " + quoted(folder / "key.sec") +
      " -m " + quoted(file) + " -x " + quoted(signature) + " -t '" + trusted_comment + "'");
  return base64_encode(read_file(signature));
}

}  // namespace ardesia::testing
