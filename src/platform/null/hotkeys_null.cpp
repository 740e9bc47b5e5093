#include "platform/null/hotkeys_null.h"

namespace ardesia::platform {

void NullHotkeys::set_handler(Handler) {}

bool NullHotkeys::register_shortcut(const ports::Shortcut&, const ports::ShortcutName&) {
  return false;
}

ports::ShortcutStatus NullHotkeys::status() const {
  return {ports::ShortcutRoute::None, ports::ShortcutOutcome::Failed, {}};
}

}  // namespace ardesia::platform
