#pragma once

#include <source_location>
#include <string>

#include "ports/paths.h"

namespace ardesia {

// From here on a fatal failure on any thread (an uncaught exception, a call to
// fatal_failure) leaves the crash record in the app data folder and ends the
// process with status 101. Fatal signals are covered by the platform layer.
void install_fatal_failure_record(const ports::Paths& paths, const std::string& version);

// Ends the process as a failed start-up or broken invariant does, recording
// where it happened.
[[noreturn]] void fatal_failure(const std::string& message,
                                std::source_location where = std::source_location::current());

}  // namespace ardesia
