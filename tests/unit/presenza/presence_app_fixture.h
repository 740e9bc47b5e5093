#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "unit/lib/app_fixture.h"
#include "unit/presenza/fake_discord_transport.h"

namespace ardesia::testing {

// The app with its real presence worker talking to an in-memory Discord
// client, and the preferences loaded with their defaults.
class PresenceAppTest : public ::testing::Test {
 protected:
  PresenceAppTest() {
    app().preferenze.register_loaded(preferenze::Preferenze{});
    app().presenza.start(presence_settings(app().config), fixture.shell.clock,
                         std::make_unique<ForwardingTransport>(discord));
  }
  App& app() { return *fixture.app; }
  void set_discord(bool on) {
    app().preferenze.change([on](preferenze::Preferenze& live) { live.discord = on; });
  }

  FakeDiscordTransport discord;  // outlives the app, whose worker uses it
  AppFixture fixture;
};

}  // namespace ardesia::testing
