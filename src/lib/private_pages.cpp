#include "lib/private_pages.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/url_encoding.h"

namespace ardesia {
namespace {

// Each prefix as its path segments, lower-case.
const std::array<std::vector<std::string_view>, 12> kPrivatePrefixes = {{
    {"staff"},
    {"dashboard"},
    {"tickets"},
    {"confessionale"},
    {"seratafilm"},
    {"appelli"},
    {"candidature"},
    {"dati"},
    {"personalizza"},
    {"notifications"},
    {"user"},
    {"vetrina", "mod"},
}};

// Servers behind proxies may decode twice; past a few rounds no reading
// decodes any further.
constexpr int kDecodingRounds = 4;

struct Reading {
  bool backslash_separates;
  bool parameters_cut;
  bool dots_resolved;
  bool query_ends_path;
};

std::vector<std::string> segments_of(std::string_view path, const Reading& reading) {
  if (reading.query_ends_path) path = path.substr(0, path.find_first_of("?#"));
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end =
        std::min(path.find_first_of(reading.backslash_separates ? "/\\" : "/", start), path.size());
    std::string segment(path.substr(start, end - start));
    start = end + 1;
    if (reading.parameters_cut) segment = segment.substr(0, segment.find(';'));
    std::transform(segment.begin(), segment.end(), segment.begin(), url_parts::ascii_lower);
    if (segment.empty()) continue;
    if (reading.dots_resolved && segment == ".") continue;
    if (reading.dots_resolved && segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(std::move(segment));
  }
  return segments;
}

bool under_private_prefix(const std::vector<std::string>& segments) {
  return std::any_of(kPrivatePrefixes.begin(), kPrivatePrefixes.end(), [&](const auto& prefix) {
    return segments.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), segments.begin());
  });
}

bool private_in_some_reading(std::string_view path) {
  // Each bit of `choices` picks one side of one of the four choices.
  for (int choices = 0; choices < 16; ++choices) {
    const Reading reading{(choices & 1) != 0, (choices & 2) != 0, (choices & 4) != 0,
                          (choices & 8) != 0};
    if (under_private_prefix(segments_of(path, reading))) return true;
  }
  return false;
}

}  // namespace

bool is_private_page(std::string_view path) {
  std::string text(path);
  for (int round = 0; round <= kDecodingRounds; ++round) {
    if (private_in_some_reading(text)) return true;
    std::string decoded = url_parts::percent_decode(text);
    if (decoded == text) break;
    text = std::move(decoded);
  }
  return false;
}

}  // namespace ardesia
