#include "lib/app.h"
#include "lib/command_handlers.h"

namespace ardesia::commands {

Json notify(App&, const CommandArgs& args) {
  args.string("title");
  args.string("body");
  args.string("path");
  args.optional_string("kind");
  args.optional_string("id");
  return nullptr;
}

}  // namespace ardesia::commands
