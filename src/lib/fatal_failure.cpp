#include "lib/fatal_failure.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "lib/app_files.h"
#include "lib/crash_record.h"

namespace ardesia {
namespace {

// Computed once at install time so the handlers only format and write.
std::filesystem::path g_record_file;
std::string g_version;

void write_record(const FailureSite& site, const std::optional<std::string>& text) {
  if (g_record_file.empty()) return;
  write_file_atomically(g_record_file, format_crash_record(g_version, site, text));
}

[[noreturn]] void on_terminate() {
  std::optional<std::string> text;
  if (const auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      text = error.what();
    } catch (...) {
      // Something other than text was thrown: the record carries no message.
    }
  }
  // An exception carries no source location; the record names the program.
  write_record({"ardesia", 0, 0}, text);
  std::_Exit(101);
}

}  // namespace

void install_fatal_failure_record(const ports::Paths& paths, const std::string& version) {
  const auto file = app_file(paths, kCrashRecordFile);
  if (!file) return;
  g_record_file = *file;
  g_version = version;
  std::set_terminate(on_terminate);
}

void fatal_failure(const std::string& message, std::source_location where) {
  // Before the record is set up the message goes to the error stream instead.
  if (g_record_file.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  write_record({where.file_name(), where.line(), where.column()}, message);
  std::_Exit(101);
}

}  // namespace ardesia
