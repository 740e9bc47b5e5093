#include "platform/windows/fatal_exceptions_win.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstring>

#include "lib/crash_record.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

struct ExceptionName {
  DWORD code;
  const char* text;
};

// https://learn.microsoft.com/windows/win32/api/winnt/ns-winnt-exception_record
constexpr std::array<ExceptionName, 10> kExceptionNames{{
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION (access violation)"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR (page could not be read)"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW (stack overflow)"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION (illegal instruction)"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION (privileged instruction)"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO (integer division by zero)"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW (integer overflow)"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT (misaligned data)"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED (array bounds exceeded)"},
    {EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT (breakpoint)"},
}};

// Filled once at install time; the filter only reads them (and the path's
// separators, which it cuts and puts back to make the folders).
std::wstring g_record;
std::string g_prefix;
std::atomic_flag g_writing = ATOMIC_FLAG_INIT;

// "exception 0x" and eight hex digits, for a code the table does not name.
void write_code(char (&text)[32], DWORD code) {
  std::memcpy(text, "exception 0x", 12);
  for (int digit = 0; digit < 8; ++digit) {
    const unsigned nibble = (code >> (28 - 4 * digit)) & 0xFu;
    text[12 + digit] = static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
  }
  text[20] = '\0';
}

void write_all(HANDLE file, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(size < (1u << 20) ? size : (1u << 20));
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return;
    data += written;
    size -= written;
  }
}

// Every missing folder on the record's path, as mkdir -p would.
void make_parent_folders() {
  for (std::size_t i = 1; i < g_record.size(); ++i) {
    const wchar_t separator = g_record[i];
    if (separator != L'\\' && separator != L'/') continue;
    g_record[i] = L'\0';
    CreateDirectoryW(g_record.c_str(), nullptr);
    g_record[i] = separator;
  }
}

LONG WINAPI write_record_and_exit(EXCEPTION_POINTERS* exception) {
  // A second failing thread waits: the first one ends the process.
  if (g_writing.test_and_set()) Sleep(INFINITE);
  const DWORD code = exception != nullptr && exception->ExceptionRecord != nullptr
                         ? exception->ExceptionRecord->ExceptionCode
                         : 0;
  char unnamed[32];
  const char* text = unnamed;
  write_code(unnamed, code);
  for (const auto& name : kExceptionNames) {
    if (name.code == code) text = name.text;
  }
  make_parent_folders();
  {
    const UniqueHandle file(CreateFileW(g_record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) {
      write_all(file.get(), g_prefix.data(), g_prefix.size());
      write_all(file.get(), text, std::strlen(text));
    }
  }
  TerminateProcess(GetCurrentProcess(), 101);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void install_fatal_exception_record(const std::filesystem::path& record,
                                    const std::string& version) {
  if (record.empty()) return;
  g_record = record.native();
  // An exception has no source location; the record names the program, and
  // the exception's name is its text.
  g_prefix = format_crash_record(version, {"ardesia", 0, 0}, std::string());
  SetUnhandledExceptionFilter(&write_record_and_exit);
}

}  // namespace ardesia::platform
