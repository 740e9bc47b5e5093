#pragma once

#include <string>

namespace ardesia::platform {

// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) write the crash
// record and end the process with status 101. The record text is prepared
// here, so the handler only makes folders and writes bytes.
void install_fatal_signal_record(const std::string& record_path, const std::string& version);

}  // namespace ardesia::platform
