#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/private_files.h"

namespace ardesia {
namespace {

// Owns one file descriptor; close() is checked where it matters (a failed
// close can be the first report of a failed write).
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool sync_folder(const std::filesystem::path& dir) {
  Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder.valid() && ::fsync(folder.get()) == 0;
}

}  // namespace

bool make_private_folder(const std::filesystem::path& dir) {
  std::error_code error;
  if (std::filesystem::is_directory(dir, error)) return true;
  if (dir.has_parent_path() && dir.parent_path() != dir) make_private_folder(dir.parent_path());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return std::filesystem::is_directory(dir, error);
}

bool write_private_file(const std::filesystem::path& file, std::string_view content) {
  const auto dir = file.parent_path();
  if (!make_private_folder(dir)) return false;
  std::string temporary = (dir / ("." + file.filename().string() + ".XXXXXX.tmp")).string();
  // mkostemps makes the file 0600 and never opens an existing one.
  Fd out(::mkostemps(temporary.data(), 4, O_CLOEXEC));
  if (!out.valid()) return false;
  const bool written = write_all(out.get(), content) && ::fsync(out.get()) == 0;
  if (!out.close() || !written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk only with the folder.
  return sync_folder(dir);
}

std::optional<std::string> read_regular_file(const std::filesystem::path& file,
                                             std::size_t max_bytes) {
  // Non-blocking, so that opening a FIFO cannot wait for a writer.
  Fd in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (!in.valid() || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string content;
  char buffer[8192];
  while (true) {
    const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return content;
    if (content.size() + static_cast<std::size_t>(got) > max_bytes) return std::nullopt;
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

bool append_private_log(const std::filesystem::path& file, std::string_view line,
                        std::uintmax_t limit) {
  if (!make_private_folder(file.parent_path())) return false;
  Fd log(::open(file.c_str(),
                O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                0600));
  struct stat info {};
  if (!log.valid() || ::fstat(log.get(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) return false;
  // A log the member owns but others can read is made private again.
  if ((info.st_mode & 077) != 0 && ::fchmod(log.get(), 0600) != 0) return false;
  if (static_cast<std::uintmax_t>(info.st_size) > limit && ::ftruncate(log.get(), 0) != 0) {
    return false;
  }
  return write_all(log.get(), line) && log.close();
}

}  // namespace ardesia
