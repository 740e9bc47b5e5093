// Time from a second launch's start to its exit: the real program handing a
// link to a running instance. The instance is the integration tests' probe,
// which runs the app's claim-and-listen flow and nothing else, so neither a
// display nor the site is needed. Run: build/bench/handover/handover_benchmark
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "integration/single_instance/child_process.h"

namespace {

namespace fs = std::filesystem;
using ardesia::testing::ChildProcess;
using std::chrono::seconds;

// A private runtime folder, removed at the end.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("ardesia-bench-" + std::to_string(random()));
    fs::create_directories(path_);
    fs::permissions(path_, fs::perms::owner_all);
  }
  ~RuntimeFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

void BM_SecondLaunchHandover(benchmark::State& state) {
  RuntimeFolder runtime;
  // Should the program miss the instance, it finds no display to start on.
  const std::map<std::string, std::string> environment = {{"XDG_RUNTIME_DIR", runtime.path()},
                                                          {"QT_QPA_PLATFORM", "offscreen"}};
  ChildProcess instance({INSTANCE_PROBE}, environment);
  if (instance.read_line(seconds(20)) != "ready") {
    state.SkipWithError("the stand-in instance did not start");
    return;
  }
  for (auto _ : state) {
    ChildProcess second({ARDESIA_PROGRAM, "ardesia://classifiche/"}, environment);
    if (second.wait_exit(seconds(20)) != 0) {
      state.SkipWithError("the second launch did not hand over and exit with status 0");
      return;
    }
    state.PauseTiming();
    const bool received = instance.read_line(seconds(20)).has_value();
    state.ResumeTiming();
    if (!received) {
      state.SkipWithError("the instance did not receive the launch");
      return;
    }
  }
}
BENCHMARK(BM_SecondLaunchHandover)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
