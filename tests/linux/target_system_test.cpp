#include <gtest/gtest.h>

#include "lib/config.h"
#include "lib/crash_record.h"
#include "lib/main_window.h"
#include "base/target_system.h"

namespace ardesia {
namespace {

// The Linux program tells the site, the crash record and the quick menu that
// it runs on Linux.
TEST(LinuxBuild, NamesLinuxAsItsSystem) {
  EXPECT_EQ(target_os(), "linux");
  const Config config;
  EXPECT_EQ(config.os_name, "linux");
  EXPECT_EQ(globals_script(config),
            "window.__arDesktopVersion=\"0.5.5\";window.__arDesktopOs=\"linux\";");
  EXPECT_EQ(format_crash_record("0.5.5", {"ardesia", 0, 0}, std::nullopt),
            "versione 0.5.5 · linux x86_64 · panicked at ardesia:0:0");
  EXPECT_EQ(sign_in_start_label(config.os_name), "Avvia all'accesso");
}

}  // namespace
}  // namespace ardesia
