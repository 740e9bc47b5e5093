#include "platform/windows/command_line_win.h"

namespace ardesia::platform {

std::wstring quote_argument(std::wstring_view argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are escapes: double them, then escape the quote.
    const std::size_t copies = c == L'"' ? backslashes * 2 + 1 : backslashes;
    quoted.append(copies, L'\\');
    quoted += c;
    backslashes = 0;
  }
  // Before the closing quote they would escape it.
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring command_line(std::wstring_view program, std::span<const std::wstring> arguments) {
  std::wstring line = L"\"" + std::wstring(program) + L"\"";
  for (const auto& argument : arguments) line += L" " + quote_argument(argument);
  return line;
}

}  // namespace ardesia::platform
