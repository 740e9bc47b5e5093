#include "platform/windows/paths_win.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <functional>

#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

// Windows paths are at most 32767 units long (the \\?\ form included).
constexpr DWORD kLongestPath = 32768;

// The path a call writes into a buffer of the given length. The call answers
// the length written, or, when the buffer was too short, either the length it
// needs (GetTempPathW) or the buffer's own length (GetModuleFileNameW); 0 is
// a failure.
std::optional<std::filesystem::path> path_from_growing_buffer(
    const std::function<DWORD(wchar_t*, DWORD)>& call, DWORD length) {
  std::wstring buffer;
  for (length = std::max<DWORD>(length, 1); length <= kLongestPath;) {
    buffer.resize(length);
    const DWORD answer = call(buffer.data(), length);
    if (answer == 0) return std::nullopt;
    if (answer < length) {
      buffer.resize(answer);
      return std::filesystem::path(buffer);
    }
    length = std::max(answer + 1, length * 2);
  }
  return std::nullopt;
}

}  // namespace

WindowsPaths::WindowsPaths(const std::string& identifier)
    : identifier_(wide_from_utf8(identifier)) {}

// https://learn.microsoft.com/windows/win32/api/shlobj_core/nf-shlobj_core-shgetknownfolderpath
std::optional<std::filesystem::path> WindowsPaths::app_data_dir() const {
  wchar_t* folder = nullptr;
  const HRESULT result =
      SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder);
  // The caller frees the answer whether or not the call succeeded.
  const CoTaskMemory<wchar_t> owner(folder);
  if (FAILED(result) || folder == nullptr) return std::nullopt;
  return std::filesystem::path(std::wstring(folder)) / identifier_;
}

std::filesystem::path WindowsPaths::temp_dir() const {
  return temp_folder_path().value_or(std::filesystem::path());
}

std::optional<std::filesystem::path> WindowsPaths::executable() const { return module_file_path(); }

std::optional<std::filesystem::path> module_file_path(unsigned first_length) {
  return path_from_growing_buffer(
      [](wchar_t* buffer, DWORD length) { return GetModuleFileNameW(nullptr, buffer, length); },
      first_length);
}

// https://learn.microsoft.com/windows/win32/api/fileapi/nf-fileapi-gettemppathw
std::optional<std::filesystem::path> temp_folder_path(unsigned first_length) {
  return path_from_growing_buffer(
      [](wchar_t* buffer, DWORD length) { return GetTempPathW(length, buffer); }, first_length);
}

}  // namespace ardesia::platform
