#include "base/download_names.h"

namespace ardesia {
namespace {

constexpr int kMaxNumbered = 1000;

}  // namespace

std::string download_file_name(std::string_view suggested) {
  if (const auto slash = suggested.find_last_of("/\\"); slash != std::string_view::npos) {
    suggested.remove_prefix(slash + 1);
  }
  while (!suggested.empty() && (suggested.front() == '.' || suggested.front() == ' ')) {
    suggested.remove_prefix(1);
  }
  return suggested.empty() ? std::string("download") : std::string(suggested);
}

std::string unique_file_name(const std::string& name,
                             const std::function<bool(const std::string&)>& taken) {
  if (!taken(name)) return name;
  // The number goes before the extension, so the file still opens as before.
  const auto dot = name.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot) : std::string();
  for (int n = 1; n <= kMaxNumbered; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
    if (!taken(candidate)) return candidate;
  }
  return {};
}

}  // namespace ardesia
