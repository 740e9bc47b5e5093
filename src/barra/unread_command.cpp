#include "lib/app.h"
#include "lib/command_handlers.h"

namespace ardesia::commands {

Json set_unread(App&, const CommandArgs& args) {
  args.u32("n");
  return nullptr;
}

}  // namespace ardesia::commands
