#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/event_registration_win32.h"
#include "platform/win32/webview2_sdk_win32.h"

namespace ardesia::win32 {

struct EmbeddedFile {
  std::string_view bytes;  // lives as long as the program (a resource)
  std::string mime_type;
};

// The composition's embedded folder ("avvio/"): a plain file name → the
// file, or nothing.
using EmbeddedFiles = std::function<std::optional<EmbeddedFile>(const std::string& name)>;

// The program's own embedded folder: its RCDATA resources, by the one rule
// of both shells (base/embedded_pages.h) for names and types.
EmbeddedFiles program_embedded_files();

// The plain file name a request of the app scheme asks for
// ("ardesia-app://avvio/index.html?p=/x" → "index.html"); nothing for another
// scheme or host, a name with folders, "..", or no name at all.
std::optional<std::string> embedded_file_name(const std::string& url, const std::string& scheme,
                                              const std::string& host);

// Serves the embedded folder to one webview from memory: every request of
// the app scheme is answered here, a file of the folder with its type, any
// other with 404. Nothing is read from disk.
EventRegistration serve_embedded_files(ICoreWebView2* view, ICoreWebView2Environment* environment,
                                       const std::string& scheme, const std::string& host,
                                       EmbeddedFiles files);

}  // namespace ardesia::win32
