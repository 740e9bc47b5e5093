#include "platform/win32/known_folders_win32.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"

namespace ardesia::win32 {
namespace {

// https://learn.microsoft.com/windows/win32/api/shlobj_core/nf-shlobj_core-shgetknownfolderpath
std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
  wchar_t* folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder);
  // The caller frees the answer whether or not the call succeeded.
  const platform::CoTaskMemory<wchar_t> owner(folder);
  if (FAILED(result) || folder == nullptr) return std::nullopt;
  return std::filesystem::path(std::wstring(folder));
}

}  // namespace

std::optional<std::filesystem::path> downloads_folder() { return known_folder(FOLDERID_Downloads); }

std::optional<std::filesystem::path> web_data_folder(const std::string& identifier) {
  const auto local = known_folder(FOLDERID_LocalAppData);
  if (!local) return std::nullopt;
  return *local / platform::wide_from_utf8(identifier) / L"WebView2";
}

}  // namespace ardesia::win32
