// Process entry on Linux. A later launch hands its arguments to the running
// instance and ends before the program and the web engine's libraries are
// loaded: that loading is most of what a launch costs. Any other launch loads
// the program (ARDESIA_PROGRAM_MODULE, beside this file in a build folder, in
// ../lib/ardesia when installed), which makes the whole single-instance claim.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/config.h"
#include "lib/launch_message.h"
#include "lib/timeline.h"
#include "platform/linux/instance_socket_linux.h"
#include "platform/linux/runtime_dir_linux.h"

namespace {

using namespace ardesia;

// As long as the program's own claim waits for an instance to answer.
constexpr auto kHandoverPatience = std::chrono::seconds(10);

// The exit status when the running instance settled the launch; nothing when
// the program must decide (no instance, one going away, a private folder
// missing, or the health report, which runs in the program).
std::optional<int> hand_over(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  if (std::find(arguments.begin(), arguments.end(), "--diagnostica") != arguments.end()) {
    return std::nullopt;
  }
  const auto folder = platform::private_runtime_dir();
  if (!folder) return std::nullopt;
  const auto socket = platform::instance_files(*folder, Config{}.identifier).socket;
  const std::string frame = encode_launch(launch_here(std::move(arguments)));
  switch (platform::hand_over_to_socket(socket, frame,
                                        std::chrono::steady_clock::now() + kHandoverPatience)) {
    case Handover::Accepted:
    case Handover::Unanswered:
      return 0;
    case Handover::Refused:
      return 1;
    case Handover::NoServer:
    case Handover::Dropped:
      break;
  }
  return std::nullopt;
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
