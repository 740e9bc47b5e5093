#include "base/labels.h"
#include "base/url.h"
#include "lib/app.h"
#include "lib/command_handlers.h"
#include "lib/navigation_policy.h"

namespace ardesia::commands {

Json apri_app(App& app, const CommandArgs&) {
  bring_main_forward(app);
  return nullptr;
}

Json schermo_intero(App& app, const CommandArgs& args) {
  const std::optional<bool> requested = args.optional_boolean("on");
  auto& windows = app.ports.windows;
  if (!windows.exists(labels::kMain)) return nullptr;
  if (const auto current = windows.is_fullscreen(labels::kMain)) {
    const bool target = requested.value_or(!*current);
    if (target != *current) windows.set_fullscreen(labels::kMain, target);
  } else if (requested != false) {
    windows.set_fullscreen(labels::kMain, true);
  }
  return nullptr;
}

Json open_external(App& app, const CommandArgs& args) {
  const std::string text = args.string("url");
  const auto url = parse_url(text);
  // The engine opens no unknown scheme itself, so the page's mailto: and tel:
  // links come here too.
  if (url && handed_to_desktop(url->scheme)) {
    app.ports.opener.open_url(strict_text(*url));
  }
  return nullptr;
}

}  // namespace ardesia::commands
