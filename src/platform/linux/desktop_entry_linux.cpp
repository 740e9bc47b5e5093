#include "platform/linux/desktop_entry_linux.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace ardesia::platform {
namespace {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool is_group_header(std::string_view line) { return trim(line).starts_with('['); }

constexpr std::string_view kDefaultApplications = "Default Applications";

bool has_key(std::string_view line, std::string_view key) {
  const auto equals = line.find('=');
  return equals != std::string_view::npos && trim(line.substr(0, equals)) == key;
}

}  // namespace

std::string desktop_exec_argument(std::string_view argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The reader undoes the string escapes before the quoting.
  std::string value;
  for (const char c : quoted) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        value += c;
    }
  }
  return value;
}

std::string application_entry(std::string_view name, std::string_view exec,
                              std::string_view extra_lines) {
  std::string text = "[Desktop Entry]\nType=Application\nName=";
  text.append(name).append("\nExec=").append(exec).append("\n").append(extra_lines);
  return text;
}

std::vector<DesktopAction> desktop_actions(const std::vector<ports::JumpTask>& tasks) {
  std::vector<DesktopAction> actions;
  for (const auto& task : tasks) {
    const auto scheme_end = task.arguments.find("://");
    const std::string_view path = scheme_end == std::string::npos
                                      ? std::string_view(task.arguments)
                                      : std::string_view(task.arguments).substr(scheme_end + 3);
    std::string id;
    for (const char c : path) {
      if (std::isalnum(static_cast<unsigned char>(c)) != 0) id += c;
    }
    actions.push_back({id, task.title, task.arguments});
  }
  return actions;
}

std::string with_actions(std::string entry_text, const std::vector<DesktopAction>& actions,
                         std::string_view program) {
  if (actions.empty()) return entry_text;
  std::string ids;
  std::string groups;
  for (const auto& action : actions) {
    ids += action.id + ";";
    groups += "\n[Desktop Action " + action.id + "]\nName=" + action.name +
              "\nExec=" + desktop_exec_argument(program) + " " +
              desktop_exec_argument(action.argument) + "\n";
  }
  return entry_text + "Actions=" + ids + "\n" + groups;
}

std::string with_group_value(std::string_view text, std::string_view group, std::string_view key,
                             std::optional<std::string_view> value) {
  const std::string header = "[" + std::string(group) + "]";
  const std::optional<std::string> entry =
      value ? std::optional(std::string(key) + "=" + std::string(*value)) : std::nullopt;

  std::vector<std::string> result;
  // Adds the entry as the group's last line, before the blank lines that close it.
  const auto append_to_group = [&result, &entry] {
    if (!entry) return;
    auto at = result.end();
    while (at != result.begin() && trim(*(at - 1)).empty()) --at;
    result.insert(at, *entry);
  };
  bool in_group = false;
  bool written = false;
  for (const auto& line : split_lines(text)) {
    if (is_group_header(line)) {
      if (in_group && !written) {
        append_to_group();
        written = true;
      }
      in_group = trim(line) == header;
    } else if (in_group && has_key(line, key)) {
      // The first such line takes the entry; any repeat of the key goes.
      if (!written && entry) result.push_back(*entry);
      written = true;
      continue;
    }
    result.push_back(line);
  }
  if (in_group && !written) {
    append_to_group();
    written = true;
  }
  if (!written && entry) {
    if (!result.empty() && !trim(result.back()).empty()) result.emplace_back();
    result.push_back(header);
    result.push_back(*entry);
  }

  std::string out;
  for (const auto& line : result) out += line + "\n";
  return out;
}

std::optional<std::string> group_value(std::string_view text, std::string_view group,
                                       std::string_view key) {
  const std::string header = "[" + std::string(group) + "]";
  bool in_group = false;
  for (const auto& line : split_lines(text)) {
    if (is_group_header(line)) {
      in_group = trim(line) == header;
    } else if (in_group && has_key(line, key)) {
      return std::string(trim(std::string_view(line).substr(line.find('=') + 1)));
    }
  }
  return std::nullopt;
}

bool has_group(std::string_view text, std::string_view group) {
  const std::string header = "[" + std::string(group) + "]";
  const auto lines = split_lines(text);
  return std::any_of(lines.begin(), lines.end(),
                     [&header](const std::string& line) { return trim(line) == header; });
}

std::string with_default_application(std::string_view mimeapps, std::string_view mime_type,
                                     std::string_view desktop_id) {
  return with_group_value(mimeapps, kDefaultApplications, mime_type, desktop_id);
}

std::optional<std::string> default_application(std::string_view mimeapps,
                                               std::string_view mime_type) {
  const auto ids = group_value(mimeapps, kDefaultApplications, mime_type);
  if (!ids) return std::nullopt;
  const std::string first = ids->substr(0, ids->find(';'));
  if (first.empty()) return std::nullopt;
  return first;
}

std::optional<std::filesystem::path> xdg_home(const char* variable,
                                              const std::filesystem::path& fallback) {
  if (const char* value = std::getenv(variable); value != nullptr) {
    const std::filesystem::path path(value);
    if (path.is_absolute()) return path;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::filesystem::path(home) / fallback;
}

std::optional<std::string> read_text_file(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool write_text_file(const std::filesystem::path& file, std::string_view text) {
  std::error_code error;
  // A dotfiles manager may keep the file elsewhere behind a link; keep the link.
  const auto type = std::filesystem::symlink_status(file, error).type();
  if (type == std::filesystem::file_type::not_found) error.clear();
  const auto target =
      type == std::filesystem::file_type::symlink ? std::filesystem::canonical(file, error) : file;
  if (error) return false;
  if (read_text_file(target) == text) return true;
  std::filesystem::create_directories(target.parent_path(), error);
  if (error) return false;

  std::random_device random;
  auto temporary = target;
  temporary += ".tmp-" + std::to_string(random());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace ardesia::platform
