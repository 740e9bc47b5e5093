#include "platform/null/hotkeys_null.h"

namespace ardesia::platform {

void NullHotkeys::set_handler(Handler) {}

bool NullHotkeys::register_shortcut(const ports::Shortcut&) { return false; }

}  // namespace ardesia::platform
