#include "platform/win32/embedded_resources_win32.h"

#include <string>

#include "base/embedded_pages.h"

namespace ardesia::win32 {

std::optional<std::string_view> embedded_page_bytes(std::string_view name, HMODULE module) {
  // Resource names match without regard to case: only the folder's own
  // lower-case spelling is asked for, so one page has one address.
  if (!is_embedded_page_name(name)) return std::nullopt;
  const std::wstring resource(name.begin(), name.end());  // plain ASCII, checked above
  HRSRC found = FindResourceW(module, resource.c_str(), RT_RCDATA);
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), size);
}

}  // namespace ardesia::win32
