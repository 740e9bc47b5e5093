#include "lib/last_page.h"

#include <algorithm>

#include "lib/app_files.h"
#include "lib/private_pages.h"

namespace ardesia {
namespace {

constexpr const char* kFileName = "ultima-pagina.txt";

bool allowed_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '-' || c == '_' || c == '.';
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace

bool last_page_acceptable(std::string_view path) {
  return !path.empty() && path.front() == '/' && path.size() < 200 && !path.starts_with("//") &&
         path.find("callback") == std::string_view::npos && !path.starts_with("/auth") &&
         !path.starts_with("/login") && std::all_of(path.begin(), path.end(), allowed_char) &&
         !is_private_page(path);
}

std::string read_last_page(const ports::Paths& paths) {
  const auto file = app_file(paths, kFileName);
  if (!file) return "/";
  const auto text = read_utf8_file(*file);
  if (!text) return "/";
  const auto path = trim(*text);
  return last_page_acceptable(path) ? std::string(path) : "/";
}

void LastPage::record(const ports::Paths& paths, const std::string& path) {
  // The file never names a private page: the next start opens the home.
  const std::string kept = is_private_page(path) ? "/" : path;
  std::lock_guard lock(mutex_);
  if (current_ == kept) return;
  current_ = kept;
  if (const auto file = app_file(paths, kFileName)) write_file_atomically(*file, kept);
}

}  // namespace ardesia
