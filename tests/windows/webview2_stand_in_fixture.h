#pragma once

#include <gtest/gtest.h>

#include "platform/windows/win_handles.h"
#include "windows/webview2_stand_in_driver.h"
#include "windows/win_test_support.h"

namespace ardesia::testing {

// A test on the stand-in: this thread is a single-threaded apartment with a
// parent window for webviews, and when the test ends every object the
// stand-in made has been released.
class StandInTest : public ::testing::Test {
 protected:
  StandInTest();
  ~StandInTest() override;
  void SetUp() override;
  void TearDown() override;

  const StandIn& stand_in() const { return StandIn::loaded(); }
  HWND parent() const { return parent_.get(); }
  // Another top-level window of the test's class, not shown.
  platform::UniqueWindow make_parent() const;

 private:
  const HRESULT apartment_;
  platform::WindowClass class_;
  platform::UniqueWindow parent_;
};

}  // namespace ardesia::testing
