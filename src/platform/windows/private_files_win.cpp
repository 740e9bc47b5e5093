#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/private_files.h"

// The app data folder lies in the member's profile, whose permissions already
// keep other users out; here only the whole-file rules need Win32.
namespace ardesia {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

bool write_all(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0) return false;
    content.remove_prefix(written);
  }
  return true;
}

// A regular file of the disk, not a folder and not a link to elsewhere.
bool is_plain_file(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

}  // namespace

bool make_private_folder(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  return std::filesystem::is_directory(dir, error);
}

bool write_private_file(const std::filesystem::path& file, std::string_view content) {
  if (!make_private_folder(file.parent_path())) return false;
  std::random_device random;
  std::filesystem::path name(L".");
  name += file.filename();
  name += L"." + std::to_wstring(random()) + L".tmp";
  const auto temporary = file.parent_path() / name;
  Handle out(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.valid()) return false;
  const bool written = write_all(out.get(), content) && ::FlushFileBuffers(out.get());
  if (!out.close() || !written ||
      !::MoveFileExW(temporary.c_str(), file.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& file,
                                             std::size_t max_bytes) {
  Handle in(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!in.valid() || !is_plain_file(in.get())) return std::nullopt;
  std::string content;
  char buffer[8192];
  while (true) {
    DWORD got = 0;
    if (!::ReadFile(in.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
    if (got == 0) return content;
    if (content.size() + got > max_bytes) return std::nullopt;
    content.append(buffer, got);
  }
}

bool append_private_log(const std::filesystem::path& file, std::string_view line,
                        std::uintmax_t limit) {
  if (!make_private_folder(file.parent_path())) return false;
  // Opening the reparse point itself: a link is seen as one and refused.
  Handle log(::CreateFileW(file.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | GENERIC_WRITE,
                           FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!log.valid() || !is_plain_file(log.get())) return false;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(log.get(), &size)) return false;
  if (static_cast<std::uintmax_t>(size.QuadPart) > limit &&
      (!::SetFilePointerEx(log.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) ||
       !::SetEndOfFile(log.get()))) {
    return false;
  }
  LARGE_INTEGER end{};
  return ::SetFilePointerEx(log.get(), end, nullptr, FILE_END) && write_all(log.get(), line) &&
         log.close();
}

}  // namespace ardesia
