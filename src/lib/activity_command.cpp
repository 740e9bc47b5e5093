#include "lib/app.h"
#include "lib/command_handlers.h"
#include "lib/crash_record.h"

namespace ardesia::commands {

Json crash_precedente(App& app, const CommandArgs&) {
  if (auto record = take_crash_record(app.ports.paths)) return *record;
  return nullptr;
}

Json set_activity(App& app, const CommandArgs& args) {
  const std::string title = args.string("title");
  const std::string path = args.string("path");
  app.last_page.record(app.ports.paths, path);
  // The worker never reads the preferences: senders check the flag.
  if (app.preferenze.read().discord) app.presenza.send(presenza::PageReport{title, path});
  return nullptr;
}

}  // namespace ardesia::commands
