#pragma once

#include <string>

#include "base/json.h"
#include "lib/command_args.h"

namespace ardesia {

class App;
struct Config;

// Who is calling: the window and the committed address of its top document
// (the document that runs, not a destination still loading) at the moment of
// the call.
struct Caller {
  std::string window_label;
  std::string page_url;
};

struct CommandOutcome {
  enum class Kind { Resolved, NotFound, Refused, BadArgument };
  Kind kind = Kind::Resolved;
  Json value;           // the result when resolved
  std::string message;  // the rejection text otherwise
};

using CommandHandler = Json (*)(App&, const CommandArgs&);

// Every page call enters here: the page's admission, the command's name, its
// caller check, then typed arguments, then the handler. Rejected calls have no
// effect at all.
CommandOutcome dispatch_command(App& app, const Caller& caller, const std::string& name,
                                const Json& args);

// A page call as the page API delivers it, with its arguments as JSON text,
// answered with the reply envelope: {"ok":true,"value":…} when the command
// resolved, {"ok":false,"error":"…"} when it was rejected. Arguments that are
// not one JSON object reject the call.
std::string answer_page_call(App& app, const Caller& caller, const std::string& name,
                             const std::string& args_text);

// The caller check on its own (also used by the shell to decide whether a
// page may see the page API at all).
bool caller_allowed(App& app, const Caller& caller, const std::string& name);

// Whether the caller's window admits its page to the page API at all: some
// command of that window takes calls from it. What a page sends that is no
// command (a press on a drag region) is judged by this.
bool page_admitted(const Config& config, const Caller& caller);

}  // namespace ardesia
