#include "lib/app.h"
#include "lib/command_handlers.h"

namespace ardesia::commands {

Json media_state(App&, const CommandArgs& args) {
  args.string("title");
  args.string("artist");
  args.boolean("playing");
  args.string("artwork");
  args.optional_number("volume");
  args.optional_number("seek");
  args.optional_number("duration");
  return nullptr;
}

Json media_stato(App&, const CommandArgs&) { return Json::object(); }
Json media_toggle(App&, const CommandArgs&) { return nullptr; }
Json media_volume(App&, const CommandArgs& args) {
  args.number("volume");
  return nullptr;
}
Json apri_lettore(App&, const CommandArgs&) { return nullptr; }
Json lettore_chiudi(App&, const CommandArgs&) { return nullptr; }

}  // namespace ardesia::commands
