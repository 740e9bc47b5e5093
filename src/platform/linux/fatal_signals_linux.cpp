#include "platform/linux/fatal_signals_linux.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "lib/crash_record.h"

namespace ardesia::platform {
namespace {

struct SignalName {
  int number;
  const char* text;
};

constexpr std::array<SignalName, 5> kFatalSignals{{{SIGSEGV, "SIGSEGV (segmentation fault)"},
                                                    {SIGBUS, "SIGBUS (bus error)"},
                                                    {SIGFPE, "SIGFPE (arithmetic fault)"},
                                                    {SIGILL, "SIGILL (illegal instruction)"},
                                                    {SIGABRT, "SIGABRT (abort)"}}};

// Filled once at install time; the handler only reads them.
char g_path[4096];
char g_prefix[512];

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// mkdir -p of the record's folder with async-signal-safe calls only.
void make_parent_folders() {
  char path[sizeof g_path];
  std::memcpy(path, g_path, sizeof path);
  for (char* p = path + 1; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    ::mkdir(path, 0700);
    *p = '/';
  }
}

void on_fatal_signal(int number) {
  make_parent_folders();
  const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    write_all(fd, g_prefix, std::strlen(g_prefix));
    for (const auto& name : kFatalSignals) {
      if (name.number == number) write_all(fd, name.text, std::strlen(name.text));
    }
    ::close(fd);
  }
  ::_exit(101);
}

}  // namespace

void install_fatal_signal_record(const std::string& record_path, const std::string& version) {
  // A signal has no source location; the record names the program instead.
  const std::string prefix = format_crash_record(version, {"ardesia", 0, 0}, std::string());
  if (record_path.empty() || record_path.size() >= sizeof g_path ||
      prefix.size() >= sizeof g_prefix) {
    return;
  }
  std::memcpy(g_path, record_path.c_str(), record_path.size() + 1);
  std::memcpy(g_prefix, prefix.c_str(), prefix.size() + 1);
  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const auto& name : kFatalSignals) sigaction(name.number, &action, nullptr);
}

}  // namespace ardesia::platform
