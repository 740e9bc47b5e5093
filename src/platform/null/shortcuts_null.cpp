#include "platform/null/shortcuts_null.h"

namespace ardesia::platform {

void NullShortcuts::set_handler(Handler) {}

bool NullShortcuts::register_shortcut(const shell::Shortcut&) { return false; }

}  // namespace ardesia::platform
