// media_state runs once a second for as long as music plays: what an
// unchanged report and a changed one (the position moved) cost.
#include <benchmark/benchmark.h>

#include "fakes/fake_shell.h"
#include "lib/app.h"
#include "lib/command_handlers.h"

namespace ardesia {
namespace {

Config bench_config() {
  Config config;
  config.site_origin = "https://www.ardesia.example";
  return config;
}

Json report_at(double seek) {
  return Json{{"title", "Un brano con un titolo di lunghezza normale"},
              {"artist", "Un'artista"},
              {"playing", true},
              {"artwork", "https://cdn.ardesia.example/copertine/brano-1234.jpg"},
              {"volume", 0.8},
              {"seek", seek},
              {"duration", 215.5}};
}

void BM_MediaStateUnchanged(benchmark::State& state) {
  testing::FakeShell shell;
  App app(bench_config(), shell.ports());
  const Json args = report_at(0.25);
  commands::media_state(app, CommandArgs("media_state", args));
  shell.ui.run_all();
  for (auto _ : state) {
    benchmark::DoNotOptimize(commands::media_state(app, CommandArgs("media_state", args)));
  }
  if (shell.ui.pending() != 0) state.SkipWithError("an unchanged report was not ignored");
}
BENCHMARK(BM_MediaStateUnchanged);

void BM_MediaStatePositionChanged(benchmark::State& state) {
  testing::FakeShell shell;
  App app(bench_config(), shell.ports());
  const Json reports[] = {report_at(0.25), report_at(0.26)};
  std::size_t turn = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        commands::media_state(app, CommandArgs("media_state", reports[turn ^= 1])));
    // The posted taskbar task runs, as it would on the UI thread.
    shell.ui.run_all();
  }
}
BENCHMARK(BM_MediaStatePositionChanged);

}  // namespace
}  // namespace ardesia
