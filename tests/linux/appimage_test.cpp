#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/linux/appimage_linux.h"

namespace ardesia::platform {
namespace {

// $APPIMAGE is inherited by whatever an AppImage starts: it names this program
// only when this program runs from inside that AppImage's mount.
TEST(AppImage, TrustedOnlyWhenTheExecutableLiesUnderAppDir) {
  struct Case {
    const char* what;
    const char* appimage;
    const char* appdir;
    const char* executable;
    bool trusted;
  };
  const Case cases[] = {
      {"run from its AppImage", "/home/socio/Ardesia.AppImage", "/tmp/.mount_ArdXyz",
       "/tmp/.mount_ArdXyz/usr/bin/ardesia", true},
      {"mount given with a trailing slash", "/home/socio/Ardesia.AppImage", "/tmp/.mount_ArdXyz/",
       "/tmp/.mount_ArdXyz/usr/bin/ardesia", true},
      {"started by another AppImage", "/home/socio/Terminale.AppImage", "/tmp/.mount_TermAb",
       "/usr/bin/ardesia", false},
      {"a mount whose name only begins the same", "/home/socio/Ardesia.AppImage", "/tmp/.mount_Ard",
       "/tmp/.mount_ArdXyz/usr/bin/ardesia", false},
      {"climbing out of the mount", "/home/socio/Ardesia.AppImage", "/tmp/.mount_ArdXyz",
       "/tmp/.mount_ArdXyz/../../usr/bin/ardesia", false},
      {"the mount itself is not inside it", "/home/socio/Ardesia.AppImage", "/tmp/.mount_ArdXyz",
       "/tmp/.mount_ArdXyz", false},
      {"no APPDIR", "/home/socio/Ardesia.AppImage", nullptr, "/tmp/.mount_ArdXyz/usr/bin/ardesia",
       false},
      {"empty APPDIR", "/home/socio/Ardesia.AppImage", "", "/usr/bin/ardesia", false},
      {"relative APPDIR", "/home/socio/Ardesia.AppImage", "mount", "mount/usr/bin/ardesia", false},
      {"no APPIMAGE", nullptr, "/tmp/.mount_ArdXyz", "/tmp/.mount_ArdXyz/usr/bin/ardesia", false},
  };
  for (const auto& c : cases) {
    const auto appimage = appimage_of(c.appimage, c.appdir, c.executable);
    EXPECT_EQ(appimage.has_value(), c.trusted) << c.what;
    if (c.trusted && appimage) {
      EXPECT_EQ(*appimage, std::filesystem::path(c.appimage)) << c.what;
    }
  }
}

}  // namespace
}  // namespace ardesia::platform
