#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "lib/command_args.h"
#include "base/labels.h"
#include "unit/lib/app_fixture.h"

namespace ardesia::testing {

// An app on the fake shell whose taskbar play-state link records what it gets.
class MediaTest : public ::testing::Test {
 protected:
  MediaTest() {
    app.media.show_play_state = [this](bool suona) { play_states.push_back(suona); };
  }

  void open_window(const char* label) {
    ports::WindowSpec spec;
    spec.label = label;
    shell.windows.create(spec);
  }

  // Runs a command handler the way the dispatcher does.
  Json call(Json (*handler)(App&, const CommandArgs&), const char* name, const Json& args) {
    return handler(app, CommandArgs(name, args));
  }

  AppFixture fixture;
  FakeShell& shell = fixture.shell;
  App& app = *fixture.app;
  std::vector<bool> play_states;
};

}  // namespace ardesia::testing
