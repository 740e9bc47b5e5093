#pragma once

#include <memory>

#include "fakes/fake_shell.h"
#include "lib/app.h"

namespace ardesia::testing {

inline Config test_config() {
  Config config;
  config.site_origin = "https://www.ardesia.example";
  config.discord_app_id = "1234567890123456789";
  config.discord_invite = "https://discord.gg/prova";
  config.store_product_id = "9NXXXXXXXXXX";
  config.bridge_script = "/* bridge */";
  return config;
}

// A fresh app on a fresh fake desktop.
struct AppFixture {
  FakeShell shell;
  std::unique_ptr<App> app = std::make_unique<App>(test_config(), shell.ports());
};

}  // namespace ardesia::testing
