// Process entry on Linux. A later launch hands its arguments to the running
// instance and ends before the program and the web engine's libraries are
// loaded: that loading is most of what a launch costs. Any other launch loads
// the program (ARDESIA_PROGRAM_MODULE, beside this file in a build folder, in
// ../lib/ardesia when installed), which makes the whole single-instance claim.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/config.h"
#include "base/launch_handover.h"
#include "base/timeline.h"
#include "platform/linux/instance_socket_linux.h"
#include "platform/linux/runtime_dir_linux.h"

namespace {

using namespace ardesia;

// The exit status when the running instance settled the launch; nothing when
// the program must decide (also when the private folder is missing).
std::optional<int> hand_over(int argc, char** argv) {
  return settle_launch_early(
      std::vector<std::string>(argv, argv + argc),
      [](std::string_view frame, std::chrono::steady_clock::time_point deadline) {
        const auto folder = platform::private_runtime_dir();
        if (!folder) return Handover::NoServer;
        const auto socket = platform::instance_files(*folder, Config{}.identifier).socket;
        return platform::hand_over_to_socket(socket, frame, deadline);
      });
}

int run_program(int argc, char** argv) {
  std::error_code error;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  for (const auto& module : {folder / ARDESIA_PROGRAM_MODULE,
                             folder.parent_path() / "lib" / "ardesia" / ARDESIA_PROGRAM_MODULE}) {
    if (!std::filesystem::exists(module, error)) continue;
    // Loaded for the rest of the process: the program's threads outlive its entry.
    void* program = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        program == nullptr
            ? nullptr
            : reinterpret_cast<int (*)(int, char**)>(::dlsym(program, "ardesia_program_main"));
    if (entry == nullptr) {
      std::fprintf(stderr, "Ardesia non si avvia: %s\n", ::dlerror());
      return 1;
    }
    return entry(argc, argv);
  }
  std::fprintf(stderr, "Ardesia non si avvia: manca %s\n", ARDESIA_PROGRAM_MODULE);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  timeline_mark("main");
  if (const auto handed_over = hand_over(argc, argv)) {
    timeline_mark("handed over");
    return *handed_over;
  }
  return run_program(argc, argv);
}
