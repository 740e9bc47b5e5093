// Claims the single instance of the identifier in the environment variable
// ARDESIA_PROVA_ISTANZA, as the program does, with its own command line as
// its launch (so a launch with no argument is just the program path):
//   instance_claimant [argument...]
// Handed over: exit status 0; unreachable: 1. The primary listens, prints
// "primary", then one line "launch <arguments as JSON>" per later launch,
// run on its message loop (its UI thread), until its input ends: status 2.
#include <windows.h>

#include <string>
#include <thread>

#include "base/json.h"
#include "platform/win32/message_loop_win32.h"
#include "platform/windows/launch_arguments_win.h"
#include "platform/windows/single_instance_win.h"
#include "platform/windows/wide_text.h"

namespace {

// Straight to the output handle: the C runtime's text mode would end each
// line with "\r\n".
void say(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

}  // namespace

int main() {
  using namespace ardesia;
  wchar_t identifier[256] = {};
  const DWORD length = GetEnvironmentVariableW(L"ARDESIA_PROVA_ISTANZA", identifier, 256);
  if (length == 0 || length >= 256) return 9;
  platform::SingleInstance instance(platform::utf8_from_wide(identifier));
  switch (instance.claim(launch_here(platform::launch_arguments()))) {
    case InstanceRole::HandedOver:
      return 0;
    case InstanceRole::Unreachable:
      return 1;
    case InstanceRole::Primary:
      break;
  }
  win32::MessageLoop loop;
  if (!loop.ready()) return 3;
  const auto server = instance.listen(loop, [&loop](Launch later) {
    if (!loop.on_loop_thread()) say("off the UI thread");
    say("launch " + Json(later.arguments).dump());
  });
  if (!server) return 3;
  say("primary");
  // Its input ends when the test closes it, or with the test.
  std::thread input([&loop] {
    char ignored = 0;
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &ignored, 1, &read, nullptr) && read == 1) {
    }
    loop.quit(2);
  });
  const int status = loop.run();
  input.join();
  return status;
}
