#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/windows/win_handles.h"
#include "ports/http.h"

namespace ardesia::win32 {

// True for a name that makes a file right inside a folder: no path parts, no
// character Windows refuses, no trailing dot or space, no device name (CON,
// NUL, COM1…, which would open the device instead of a file).
bool is_plain_file_name(std::wstring_view name);

// A download on its way: a new folder of its own under `parent` with the file
// open for writing. The folder goes with everything in it unless kept.
class DownloadTarget {
 public:
  // nullptr when the name is not plain or the folder or file cannot be made.
  static std::unique_ptr<DownloadTarget> make(const std::filesystem::path& parent,
                                              const std::string& file_name);
  ~DownloadTarget();
  DownloadTarget(const DownloadTarget&) = delete;
  DownloadTarget& operator=(const DownloadTarget&) = delete;

  bool write(std::string_view chunk);
  // Flushes and closes the file; the finished download, or nullptr when the
  // data did not reach the disk (the folder is then removed).
  static std::unique_ptr<ports::DownloadedFile> finish(std::unique_ptr<DownloadTarget> target);

 private:
  DownloadTarget(std::filesystem::path folder, std::filesystem::path file,
                 platform::UniqueHandle handle);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  platform::UniqueHandle handle_;
};

}  // namespace ardesia::win32
