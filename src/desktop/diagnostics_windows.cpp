// "ardesia --diagnostica" on Windows: the integrations there are the
// system's own, so the report only says so.
#include <cstdio>

#include "desktop/desktop.h"

namespace ardesia::desktop {

int run_diagnostics(const Config& config, int, char**) {
  std::printf("Ardesia %s: la diagnostica descrive i desktop Linux; su Windows notifiche, "
              "barra delle applicazioni e avvio usano i servizi del sistema.\n",
              config.version.c_str());
  return 0;
}

}  // namespace ardesia::desktop
