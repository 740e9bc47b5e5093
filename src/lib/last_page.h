#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "ports/paths.h"

namespace ardesia {

// The site path the member last saw, kept in "ultima-pagina.txt" so the main
// window reopens there.
class LastPage {
 public:
  // Writes the path (as received; "/" for a private page) when it differs
  // from the last one written.
  void record(const ports::Paths& paths, const std::string& path);

 private:
  std::mutex mutex_;
  std::string current_;
};

// Whether a stored path may be reopened: only plain site paths, never a
// sign-in, callback or private page.
bool last_page_acceptable(std::string_view path);

// The accepted last page, or "/".
std::string read_last_page(const ports::Paths& paths);

}  // namespace ardesia
