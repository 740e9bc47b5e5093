#include "chromium_process.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <random>

#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"

namespace ardesia::stand_in {
namespace {

// A started browser reports its port within seconds; a loaded 2-core machine
// has taken up to ten.
constexpr int kEndpointWaitMs = 60'000;
// Longer than any test runs: only a browser whose starter died lives this long.
constexpr const char* kLongestLife = "900";

std::string unique_name() {
  static std::atomic<int> started{0};
  std::random_device random;
  return "ardesia-chromium-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++started) + "-" + std::to_string(random());
}

}  // namespace

ChromiumProcess::ChromiumProcess(const std::string& chromium, const std::string& extra_arguments) {
  const std::string name = unique_name();
  unix_folder_ = "/tmp/" + name;
  folder_ = std::filesystem::path(L"Z:\\tmp") / platform::wide_from_utf8(name);
  std::error_code failed;
  std::filesystem::create_directories(folder_ / L"downloads", failed);
  if (failed) return;
  // The browser is a Unix program: /usr/bin/timeout is reached as Z:\usr\bin\timeout.
  // No sandbox: it runs as root in CI, and only loads the local test site.
  std::string command = "Z:\\usr\\bin\\timeout " + std::string(kLongestLife) + " \"" + chromium +
                        "\" --headless=new --no-sandbox --no-first-run --no-default-browser-check"
                        " --disable-gpu --disable-extensions --mute-audio"
                        " --remote-debugging-address=127.0.0.1 --remote-debugging-port=0"
                        " --log-level=3 --user-data-dir=" +
                        unix_folder_;
  if (!extra_arguments.empty()) command += " " + extra_arguments;
  command += " about:blank";
  std::wstring wide_command = platform::wide_from_utf8(command);
  // Its output goes nowhere: the browser logs much that says nothing of the tests.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const platform::UniqueHandle nothing(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                                   OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing.get();
  startup.hStdOutput = nothing.get();
  startup.hStdError = nothing.get();
  PROCESS_INFORMATION process{};
  if (!nothing.valid() || !CreateProcessW(nullptr, wide_command.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process)) {
    return;
  }
  const platform::UniqueHandle process_handle(process.hProcess);
  const platform::UniqueHandle thread_handle(process.hThread);
  // Chromium writes its port and the browser target's path once it listens.
  for (int waited = 0; waited < kEndpointWaitMs && !endpoint_; waited += 50) {
    std::ifstream in(folder_ / L"DevToolsActivePort");
    DevToolsEndpoint read;
    if (in >> read.port >> read.browser_path && read.port > 0) {
      endpoint_ = read;
    } else {
      Sleep(50);
    }
  }
}

ChromiumProcess::~ChromiumProcess() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace ardesia::stand_in
