#include <algorithm>

#include "barra/attention.h"
#include "barra/badge_image.h"
#include "lib/app.h"
#include "lib/command_handlers.h"
#include "base/labels.h"
#include "menu/tray_icon.h"

namespace ardesia::commands {

Json set_unread(App& app, const CommandArgs& args) {
  const std::uint32_t n = args.u32("n");
  const std::uint32_t now = std::min(n, barra::kMaxUnread);
  const std::uint32_t before = app.barra.unread.exchange(now);
  if (now != before && app.ports.windows.exists(labels::kMain)) {
    if (now > 0) {
      app.ports.taskbar.set_badge(labels::kMain, barra::badge_image(now), now);
    } else {
      app.ports.taskbar.clear_badge(labels::kMain);
    }
  }
  if (now > before) barra::attention(app);
  menu::tray_refresh(app);
  return nullptr;
}

}  // namespace ardesia::commands
