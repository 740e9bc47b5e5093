// Process entry on Windows. A later launch hands its arguments to the running
// instance and ends before the shell, the web environment or any window is
// made: that is most of what a launch costs. Any other runs the program.
#include <windows.h>

#include <chrono>
#include <string>
#include <string_view>

#include "base/launch_handover.h"
#include "base/timeline.h"
#include "lib/config.h"
#include "platform/windows/instance_handover_win.h"
#include "platform/windows/launch_arguments_win.h"
#include "program.h"

int main(int argc, char** argv) {
  using namespace ardesia;
  timeline_mark("main");
  const auto handed_over = settle_launch_early(
      platform::launch_arguments(),
      [](std::string_view frame, std::chrono::steady_clock::time_point deadline) {
        return platform::hand_over_to_instance(Config{}.identifier, frame, deadline);
      });
  if (handed_over) {
    timeline_mark("handed over");
    return *handed_over;
  }
  return run_program(argc, argv);
}
