#include "lib/deep_links.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "aggiornamenti/edition.h"
#include "lib/app.h"
#include "base/json.h"
#include "lib/main_window.h"
#include "base/url.h"
#include "media/lettore.h"
#include "media/media_state.h"

namespace ardesia {
namespace {

struct LinkAction {
  std::string_view rest;
  void (*run)(App&);
};

// What a link can do besides opening a site page. Compared exactly, after the
// slashes around the rest are trimmed.
constexpr std::array<LinkAction, 2> kLinkActions{{
    {"azione/lettore", &media::open_mini_player},
    {"azione/musica", &media::media_toggle},
}};

std::string_view trim_slashes(std::string_view text) {
  const auto first = text.find_first_not_of('/');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of('/') - first + 1);
}

// What the deep-link facility announces for a later launch: a lone argument
// after the program path that parses as a URL of our scheme.
bool is_lone_scheme_link(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) return false;
  const auto url = parse_url(arguments[1]);
  return url && url->scheme == kLinkScheme;
}

}  // namespace

void open_deep_link(App& app, std::string_view text) {
  if (!text.starts_with(kLinkPrefix)) return;
  const std::string_view rest = trim_slashes(text.substr(kLinkPrefix.size()));
  const auto action = std::find_if(kLinkActions.begin(), kLinkActions.end(),
                                   [rest](const LinkAction& row) { return row.rest == rest; });
  if (action != kLinkActions.end()) {
    action->run(app);
    return;
  }
  // No decoding: a query or fragment stays part of the path. The leading "/"
  // closes the origin's authority, so no rest can name another host.
  navigate_main(app, "/" + std::string(rest));
}

std::vector<std::string> restart_arguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> kept;
  std::ranges::copy_if(arguments, std::back_inserter(kept), [](const std::string& argument) {
    return !argument.starts_with(kLinkPrefix);
  });
  return kept;
}

std::optional<std::size_t> first_link_argument(const std::vector<std::string>& arguments) {
  const auto found =
      std::find_if(arguments.begin(), arguments.end(),
                   [](const std::string& argument) { return argument.starts_with(kLinkPrefix); });
  if (found == arguments.end()) return std::nullopt;
  return static_cast<std::size_t>(found - arguments.begin());
}

void open_launch_link(App& app, const std::vector<std::string>& arguments) {
  if (const auto index = first_link_argument(arguments)) open_deep_link(app, arguments[*index]);
}

void on_second_launch(App& app, const std::vector<std::string>& arguments,
                      const std::string& /*working_dir*/) {
  // A lone link is announced as a deep-link event, and the scan below then
  // leaves it to the event, so it is carried out once, not twice.
  const bool announced = is_lone_scheme_link(arguments) &&
                         emit_deep_link_event(app, Json::array({arguments[1]}).dump());
  bring_main_forward(app);
  const auto index = first_link_argument(arguments);
  if (index && !(announced && *index == 1)) open_deep_link(app, arguments[*index]);
}

void register_link_scheme(App& app) {
  if (aggiornamenti::is_store_edition(app)) return;
  app.ports.scheme_registration.register_scheme(kLinkScheme);
}

void listen_for_deep_links(App& app) { app.deep_links.listening = true; }

bool emit_deep_link_event(App& app, const std::string& payload_json) {
  if (!app.deep_links.listening) return false;
  app.ports.ui.post([&app, payload_json] { on_deep_link_event(app, payload_json); });
  return true;
}

void on_deep_link_event(App& app, const std::string& payload_json) {
  const Json urls = Json::parse(payload_json, nullptr, /*allow_exceptions=*/false);
  if (!urls.is_array() || urls.empty() || !urls.front().is_string()) return;
  open_deep_link(app, urls.front().get_ref<const std::string&>());
}

}  // namespace ardesia
