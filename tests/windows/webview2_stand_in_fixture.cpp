#include "windows/webview2_stand_in_fixture.h"

namespace ardesia::testing {

StandInTest::StandInTest()
    : apartment_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)),
      class_(L"ArdesiaStandInTestParent", DefWindowProcW),
      parent_(make_parent()) {}

StandInTest::~StandInTest() {
  parent_.reset();
  if (SUCCEEDED(apartment_)) CoUninitialize();
}

void StandInTest::SetUp() {
  ASSERT_TRUE(SUCCEEDED(apartment_));
  ASSERT_TRUE(stand_in().ok()) << "no stand-in WebView2Loader.dll beside the test program";
  ASSERT_TRUE(parent_.valid());
}

void StandInTest::TearDown() {
  // Work still queued may hold the last references: let it run.
  EXPECT_TRUE(pump_messages_until([&] { return stand_in().live_objects() == 0; }))
      << stand_in().live_objects() << " of the stand-in's objects are still alive";
}

platform::UniqueWindow StandInTest::make_parent() const {
  return make_popup(class_.name(), {100, 100, 740, 580});
}

}  // namespace ardesia::testing
