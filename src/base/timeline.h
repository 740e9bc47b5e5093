#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>

namespace ardesia {

// Marks of the start-up steps, one line each: the wall-clock time in
// microseconds since the epoch, then the step. The clock is the wall clock so
// a benchmark can lay the marks beside the moment it started the process.
class Timeline {
 public:
  // Without a file nothing is written; a file that cannot be opened is the same.
  explicit Timeline(const std::optional<std::filesystem::path>& file);
  void mark(std::string_view step);
  bool writes() const { return out_.is_open(); }

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

// The process's timeline, written to the file named by ARDESIA_TIMELINE when
// that variable is set, and to nowhere otherwise.
void timeline_mark(std::string_view step);
// Whether the process's timeline is written at all: callers that would build
// a mark on a busy path (every page load) ask first.
bool timeline_on();

}  // namespace ardesia
