#include <gtest/gtest.h>

#include <limits>

#include "lib/command_handlers.h"
#include "media/media_state.h"
#include "media_fixture.h"

namespace ardesia::testing {
namespace {

constexpr const char* kToggle =
    "window.dispatchEvent(new CustomEvent('ar-desktop-media',{detail:'toggle'}))";

std::string volume_script(const std::string& value) {
  return "window.dispatchEvent(new CustomEvent('ar-desktop-media',{detail:{type:'volume',value:" +
         value + "}}))";
}

class MediaControlsTest : public MediaTest {};

TEST_F(MediaControlsTest, ToggleDispatchesTheEventInTheMainPageOnly) {
  open_window(labels::kMain);
  open_window(labels::kLettore);
  EXPECT_EQ(call(&commands::media_toggle, "media_toggle", Json::object()), nullptr);
  EXPECT_EQ(shell.webviews.scripts_in(labels::kMain), std::vector<std::string>{kToggle});
  EXPECT_EQ(shell.webviews.evaluations().size(), 1u);
}

TEST_F(MediaControlsTest, ToggleWithoutMainWindowDoesNothing) {
  open_window(labels::kLettore);
  EXPECT_EQ(call(&commands::media_toggle, "media_toggle", Json::object()), nullptr);
  EXPECT_TRUE(shell.webviews.evaluations().empty());
}

struct VolumeCase {
  double volume;
  const char* written;  // nullptr: nothing is evaluated
};

const VolumeCase kVolumes[] = {
    {0.37, "0.37"},
    {0.5, "0.5"},
    {1.0, "1"},
    {2.0, "1"},
    {0.0, "0"},
    {-0.0, "0"},
    {-3.0, "0"},
    {1e-7, "0.0000001"},
    {0.1 + 0.2, "0.30000000000000004"},
    {std::numeric_limits<double>::quiet_NaN(), nullptr},
    {std::numeric_limits<double>::infinity(), nullptr},
    {-std::numeric_limits<double>::infinity(), nullptr},
};

TEST_F(MediaControlsTest, VolumeScriptCarriesOnlyAPlainDecimal) {
  open_window(labels::kMain);
  for (const auto& row : kVolumes) {
    shell.webviews.clear();
    media::set_site_volume(app, row.volume);
    const auto scripts = shell.webviews.scripts_in(labels::kMain);
    if (row.written == nullptr) {
      EXPECT_TRUE(scripts.empty()) << row.volume;
    } else {
      EXPECT_EQ(scripts, std::vector<std::string>{volume_script(row.written)}) << row.volume;
    }
  }
}

TEST_F(MediaControlsTest, VolumeCommandReadsItsArgument) {
  open_window(labels::kMain);
  EXPECT_EQ(call(&commands::media_volume, "media_volume", Json{{"volume", 0.37}}), nullptr);
  EXPECT_EQ(shell.webviews.scripts_in(labels::kMain),
            std::vector<std::string>{volume_script("0.37")});
  EXPECT_THROW(call(&commands::media_volume, "media_volume", Json::object()), ArgumentError);
  EXPECT_THROW(call(&commands::media_volume, "media_volume", Json{{"volume", "1"}}), ArgumentError);
  EXPECT_EQ(shell.webviews.evaluations().size(), 1u);
}

TEST_F(MediaControlsTest, VolumeWithoutMainWindowDoesNothing) {
  EXPECT_EQ(call(&commands::media_volume, "media_volume", Json{{"volume", 0.5}}), nullptr);
  EXPECT_TRUE(shell.webviews.evaluations().empty());
}

}  // namespace
}  // namespace ardesia::testing
