#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ports/paths.h"

namespace ardesia {

// Where a fatal failure happened, as the crash record shows it.
struct FailureSite {
  std::string file;
  unsigned line = 0;
  unsigned column = 0;
};

// One line: "versione <v> · <system> x86_64 · panicked at <file>:<line>:<col>[:\n<text>]",
// the message part cut to 1200 characters.
std::string format_crash_record(std::string_view version, const FailureSite& site,
                                const std::optional<std::string>& text);

// The record of the previous run's fatal failure, handed out once: the file is
// deleted after a successful read. nullopt when there is none.
std::optional<std::string> take_crash_record(const ports::Paths& paths);

inline constexpr const char* kCrashRecordFile = "ultimo-errore.txt";

}  // namespace ardesia
