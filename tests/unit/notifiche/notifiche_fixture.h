#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lib/app.h"
#include "base/labels.h"
#include "lib/main_window.h"
#include "preferenze/preferenze_actions.h"
#include "unit/lib/app_fixture.h"

namespace ardesia::testing {

// An app whose preferences are registered, with helpers for the main window
// and the local time of day.
class NotificheTest : public ::testing::Test, public AppFixture {
 protected:
  static constexpr std::int64_t kMinute = 60 * 1000;
  static constexpr std::int64_t kHour = 60 * kMinute;

  NotificheTest() { preferenze::setup(*app); }

  void create_main(bool visible, bool focused) {
    shell.windows.create(main_window_spec(*app, "/", !visible));
    shell.windows.window(labels::kMain)->focused = focused;
    shell.windows.clear_log();
  }

  // Local time (the fake's local time is UTC) of the current day.
  void set_time(int hour, int minute) {
    constexpr std::int64_t kDay = 24 * kHour;
    const std::int64_t day_start = shell.clock.wall_ms() / kDay * kDay;
    shell.clock.set_wall_ms(day_start + hour * kHour + minute * kMinute);
  }

  void change(const std::string& menu_id) {
    ASSERT_TRUE(preferenze::apply_menu_change(*app, menu_id));
  }

  int attention_requests() const {
    int count = 0;
    for (const auto& entry : shell.windows.log()) count += entry == "attention:main";
    return count;
  }
};

}  // namespace ardesia::testing
