#pragma once

#include "unit/lib/app_fixture.h"

namespace ardesia::fuzz {

// One app on a fake desktop for the whole run: building one per input would
// make a temporary folder each time. Tasks the inputs post are run at once.
inline testing::AppFixture& fuzz_app() {
  static testing::AppFixture* fixture = new testing::AppFixture;
  return *fixture;
}

}  // namespace ardesia::fuzz
