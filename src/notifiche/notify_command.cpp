#include "lib/app.h"
#include "lib/command_handlers.h"
#include "notifiche/notification_path.h"

namespace ardesia::commands {

Json notify(App& app, const CommandArgs& args) {
  auto title = args.string("title");
  auto body = args.string("body");
  auto path = args.string("path");
  auto kind = args.optional_string("kind").value_or("");
  auto id = args.optional_string("id").value_or("");
  notifiche::notification_path(
      app, {std::move(title), std::move(body), std::move(path), std::move(kind), std::move(id)});
  return nullptr;
}

}  // namespace ardesia::commands
