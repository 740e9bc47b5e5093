#include "lib/config.h"

// The values come from CMake (see src/CMakeLists.txt), one set per executable.
namespace ardesia {

Config build_config() {
  Config config;
  config.site_origin = ARDESIA_CFG_SITE_ORIGIN;
  while (config.site_origin.ends_with('/')) config.site_origin.pop_back();
  config.updater_pubkey = ARDESIA_CFG_UPDATER_PUBKEY;
  config.discord_app_id = ARDESIA_CFG_DISCORD_APP_ID;
  config.discord_invite = ARDESIA_CFG_DISCORD_INVITE;
  config.store_product_id = ARDESIA_CFG_STORE_PRODUCT_ID;
  config.version = ARDESIA_CFG_VERSION;
  return config;
}

}  // namespace ardesia
