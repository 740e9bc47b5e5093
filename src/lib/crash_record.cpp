#include "lib/crash_record.h"

#include "lib/app_files.h"
#include "base/target_system.h"

namespace ardesia {

std::string format_crash_record(std::string_view version, const FailureSite& site,
                                const std::optional<std::string>& text) {
  std::string message = "panicked at " + site.file + ":" + std::to_string(site.line) + ":" +
                        std::to_string(site.column);
  if (text) message += ":\n" + *text;
  // The site is handed only valid UTF-8; a record that was not could never be taken.
  message = repair_utf8(message);
  return "versione " + std::string(version) + " · " + std::string(target_os()) + " x86_64 · " +
         first_chars(message, 1200);
}

std::optional<std::string> take_crash_record(const ports::Paths& paths) {
  const auto file = app_file(paths, kCrashRecordFile);
  if (!file) return std::nullopt;
  auto text = read_utf8_file(*file);
  if (!text) return std::nullopt;
  std::error_code ignored;
  std::filesystem::remove(*file, ignored);
  return first_chars(*text, 1500);
}

}  // namespace ardesia
