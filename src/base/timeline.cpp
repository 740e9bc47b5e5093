#include "base/timeline.h"

#include <chrono>
#include <cstdlib>

namespace ardesia {

Timeline::Timeline(const std::optional<std::filesystem::path>& file) {
  if (file) out_.open(*file, std::ios::app);
}

void Timeline::mark(std::string_view step) {
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::lock_guard lock(mutex_);
  if (!out_.is_open()) return;
  out_ << now << ' ' << step << '\n';
  out_.flush();  // a start that never ends still leaves its marks
}

namespace {

Timeline& process_timeline() {
  static Timeline timeline([]() -> std::optional<std::filesystem::path> {
    const char* file = std::getenv("ARDESIA_TIMELINE");
    if (file == nullptr || *file == '\0') return std::nullopt;
    return std::filesystem::path(file);
  }());
  return timeline;
}

}  // namespace

void timeline_mark(std::string_view step) { process_timeline().mark(step); }

bool timeline_on() { return process_timeline().writes(); }

}  // namespace ardesia
