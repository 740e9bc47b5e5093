// Page calls as a page could send them: any command name, any caller, any
// argument text, through the dispatch table and every handler.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_app.h"
#include "lib/commands.h"
#include "base/json.h"

namespace {

constexpr const char* kCommands[] = {
    "notify",       "apri_app",       "set_unread",     "apri_store",       "menu_stato",
    "media_state",  "media_stato",    "menu_azione",    "menu_misura",      "menu_chiudi",
    "set_activity", "media_toggle",   "apri_lettore",   "media_volume",     "open_external",
    "lettore_chiudi", "schermo_intero", "crash_precedente", "stato_aggiornamento"};

const ardesia::Caller kCallers[] = {
    {"main", "https://www.ardesia.example/forum/x"},
    {"main", "ardesia-app://avvio/index.html"},
    {"lettore", "ardesia-app://avvio/lettore.html"},
    {"menu", "ardesia-app://avvio/menu.html"},
    {"main", "https://evil.example/"},
};

}  // namespace

// Input: one byte choosing the command (past the table: the next line is the
// name), one choosing the caller, then the argument text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  auto& f = ardesia::fuzz::fuzz_app();
  std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string name;
  if (data[0] < std::size(kCommands)) {
    name = kCommands[data[0]];
  } else {
    const auto newline = rest.find('\n');
    name = rest.substr(0, newline);
    rest = newline == std::string::npos ? std::string() : rest.substr(newline + 1);
  }
  const auto& caller = kCallers[data[1] % std::size(kCallers)];
  const std::string reply = ardesia::answer_page_call(*f.app, caller, name, rest);
  // The reply is always one JSON object the page can read.
  const auto parsed = ardesia::Json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object() || !parsed.contains("ok")) __builtin_trap();
  f.shell.ui.run_all();
  return 0;
}
