#pragma once

#include <filesystem>
#include <string>

namespace ardesia::platform {

// An exception no handler takes (access violation, stack overflow, illegal
// instruction...) writes the crash record to `record` and ends the process
// with status 101. The record is prepared here, so the filter only makes
// folders and writes bytes; the filter it replaces is never called.
void install_fatal_exception_record(const std::filesystem::path& record,
                                    const std::string& version);

}  // namespace ardesia::platform
