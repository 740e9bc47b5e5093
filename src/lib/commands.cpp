#include "lib/commands.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/labels.h"
#include "base/url.h"
#include "lib/app.h"
#include "lib/command_handlers.h"

namespace ardesia {
namespace {

enum class CallerClass { Main, Lettore, Menu };

struct CommandRow {
  std::string_view name;
  CallerClass caller;
  CommandHandler handler;
};

// The nineteen commands the pages may call, with the one window that may call each.
constexpr std::array<CommandRow, 19> kCommands{{
    {"notify", CallerClass::Main, &commands::notify},
    {"apri_app", CallerClass::Lettore, &commands::apri_app},
    {"set_unread", CallerClass::Main, &commands::set_unread},
    {"apri_store", CallerClass::Main, &commands::apri_store},
    {"menu_stato", CallerClass::Menu, &commands::menu_stato},
    {"media_state", CallerClass::Main, &commands::media_state},
    {"media_stato", CallerClass::Lettore, &commands::media_stato},
    {"menu_azione", CallerClass::Menu, &commands::menu_azione},
    {"menu_misura", CallerClass::Menu, &commands::menu_misura},
    {"menu_chiudi", CallerClass::Menu, &commands::menu_chiudi},
    {"set_activity", CallerClass::Main, &commands::set_activity},
    {"media_toggle", CallerClass::Lettore, &commands::media_toggle},
    {"apri_lettore", CallerClass::Main, &commands::apri_lettore},
    {"media_volume", CallerClass::Lettore, &commands::media_volume},
    {"open_external", CallerClass::Main, &commands::open_external},
    {"lettore_chiudi", CallerClass::Lettore, &commands::lettore_chiudi},
    {"schermo_intero", CallerClass::Main, &commands::schermo_intero},
    {"crash_precedente", CallerClass::Main, &commands::crash_precedente},
    {"stato_aggiornamento", CallerClass::Main, &commands::stato_aggiornamento},
}};

const CommandRow* find_command(const std::string& name) {
  for (const auto& row : kCommands) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

bool is_local_page(const Config& config, const Url& url) {
  return url.scheme == config.app_scheme && url.host == config.app_host;
}

// The site's two patterns: https on the origin's port, host either the
// origin's own host or the bare site domain.
bool is_site_page(const Config& config, const Url& url) {
  const auto origin = parse_url(config.site_origin + "/");
  if (!origin || url.scheme != "https" || !url.userinfo.empty()) return false;
  if (url.effective_port() != origin->effective_port()) return false;
  return url.host == origin->host || url.host == config.site_domain();
}

bool caller_matches(const Config& config, CallerClass expected, const Caller& caller) {
  const auto url = parse_url(caller.page_url);
  if (!url) return false;
  switch (expected) {
    case CallerClass::Main:
      return caller.window_label == labels::kMain &&
             (is_local_page(config, *url) || is_site_page(config, *url));
    case CallerClass::Lettore:
      return caller.window_label == labels::kLettore && is_local_page(config, *url);
    case CallerClass::Menu:
      return caller.window_label == labels::kMenu && is_local_page(config, *url);
  }
  return false;
}

}  // namespace

bool caller_allowed(App& app, const Caller& caller, const std::string& name) {
  const CommandRow* row = find_command(name);
  return row != nullptr && caller_matches(app.config, row->caller, caller);
}

bool page_admitted(const Config& config, const Caller& caller) {
  return std::any_of(kCommands.begin(), kCommands.end(), [&](const CommandRow& row) {
    return caller_matches(config, row.caller, caller);
  });
}

CommandOutcome dispatch_command(App& app, const Caller& caller, const std::string& name,
                                const Json& args) {
  // A page no command admits learns nothing, not even which names exist.
  if (!page_admitted(app.config, caller)) {
    return {CommandOutcome::Kind::Refused, nullptr, "not allowed"};
  }
  const CommandRow* row = find_command(name);
  if (row == nullptr) {
    return {CommandOutcome::Kind::NotFound, nullptr, "command " + name + " not found"};
  }
  if (!caller_matches(app.config, row->caller, caller)) {
    return {CommandOutcome::Kind::Refused, nullptr, name + " not allowed"};
  }
  if (!app.top_documents.settled(caller)) {
    return {CommandOutcome::Kind::Refused, nullptr, name + " not allowed while a page loads"};
  }
  // Arguments that are not one JSON object are a bad call, never "no arguments".
  if (!args.is_object()) {
    return {CommandOutcome::Kind::BadArgument, nullptr, name + ": arguments are not an object"};
  }
  try {
    const CommandArgs reader(name, args);
    return {CommandOutcome::Kind::Resolved, row->handler(app, reader), {}};
  } catch (const ArgumentError& error) {
    return {CommandOutcome::Kind::BadArgument, nullptr, error.what()};
  }
}

std::string answer_page_call(App& app, const Caller& caller, const std::string& name,
                             const std::string& args_text) {
  const Json args = Json::parse(args_text, nullptr, /*allow_exceptions=*/false);
  const auto outcome = dispatch_command(app, caller, name, args);
  Json reply;
  if (outcome.kind == CommandOutcome::Kind::Resolved) {
    reply = {{"ok", true}, {"value", outcome.value}};
  } else {
    reply = {{"ok", false}, {"error", outcome.message}};
  }
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ardesia
