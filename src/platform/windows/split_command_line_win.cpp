#include "platform/windows/split_command_line_win.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

// Where the program ends: after its closing quote, or at the first blank.
std::size_t end_of_program(std::wstring_view line) {
  if (line.starts_with(L'"')) {
    const std::size_t closing = line.find(L'"', 1);
    return closing == std::wstring_view::npos ? line.size() : closing + 1;
  }
  return std::min(line.find_first_of(L" \t"), line.size());
}

std::wstring unquoted(std::wstring_view program) {
  if (program.starts_with(L'"')) program.remove_prefix(1);
  if (program.ends_with(L'"')) program.remove_suffix(1);
  return std::wstring(program);
}

std::vector<std::wstring> split_as_windows_does(std::wstring_view line) {
  int count = 0;
  const std::wstring text(line);
  const LocalMemory<LPWSTR> list(CommandLineToArgvW(text.c_str(), &count));
  if (!list) return {};
  return std::vector<std::wstring>(list.get(), list.get() + count);
}

}  // namespace

std::vector<std::wstring> split_command_line(std::wstring_view line) {
  // CommandLineToArgvW answers an empty line with this program's own path.
  if (line.empty()) return {};
  const std::size_t program_end = end_of_program(line);
  const std::wstring marker = L" " + std::wstring(kSingleArgumentSwitch);
  std::wstring_view rest = line.substr(program_end);
  if (rest.starts_with(marker)) {
    rest.remove_prefix(marker.size());
    const std::wstring program = unquoted(line.substr(0, program_end));
    if (rest.empty()) return {program, std::wstring()};
    if (rest.starts_with(L' ')) return {program, std::wstring(rest.substr(1))};
  }
  return split_as_windows_does(line);
}

}  // namespace ardesia::platform
