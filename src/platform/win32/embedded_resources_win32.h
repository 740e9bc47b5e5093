#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

namespace ardesia::win32 {

// The embedded pages as the Windows program carries them: each file of
// "avvio/" is an RCDATA resource named by its file name (the build writes the
// resource script, cmake/EmbeddedPages.cmake). The bytes are read in place
// and live as long as `module`; nothing comes from disk.
std::optional<std::string_view> embedded_page_bytes(std::string_view name,
                                                    HMODULE module = GetModuleHandleW(nullptr));

}  // namespace ardesia::win32
