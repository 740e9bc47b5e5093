#include "lib/app.h"
#include "lib/command_handlers.h"

namespace ardesia::commands {

Json menu_stato(App&, const CommandArgs&) { return Json::object(); }
Json menu_azione(App&, const CommandArgs& args) {
  args.string("id");
  return nullptr;
}
Json menu_misura(App&, const CommandArgs& args) {
  args.number("altezza");
  return nullptr;
}
Json menu_chiudi(App&, const CommandArgs&) { return nullptr; }

}  // namespace ardesia::commands
