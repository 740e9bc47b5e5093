#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardesia {

class App;

inline constexpr const char* kLinkScheme = "ardesia";
inline constexpr std::string_view kLinkPrefix = "ardesia://";
// Payload: a JSON array of URL strings.
inline constexpr const char* kDeepLinkEvent = "deep-link://new-url";

struct DeepLinkState {
  // Set by the setup step; an event sent before it reaches nobody.
  std::atomic<bool> listening{false};
};

// Carries out an "ardesia://" link: one of the two actions or a page of the
// site. Text without the prefix is ignored.
void open_deep_link(App& app, std::string_view text);

// Index of the first argument (program path included) that carries the link prefix.
std::optional<std::size_t> first_link_argument(const std::vector<std::string>& arguments);

// The arguments a restart starts the program with: the launch's options
// without its links, which were carried out once already.
std::vector<std::string> restart_arguments(const std::vector<std::string>& arguments);

// First launch: carries out the first link among the process's arguments.
void open_launch_link(App& app, const std::vector<std::string>& arguments);

// Single-instance callback, in the running process: a later launch's
// arguments (program path first) and working directory.
void on_second_launch(App& app, const std::vector<std::string>& arguments,
                      const std::string& working_dir);

// Setup: registers the "ardesia" scheme for the current user (direct-download
// edition only; the Store package declares its own). Failures are ignored.
void register_link_scheme(App& app);

// Setup: from now on deep-link events reach open deep link.
void listen_for_deep_links(App& app);

// Sends a deep-link event from any source; its listener runs on the UI thread.
// False when nobody listens yet (the event is then lost).
bool emit_deep_link_event(App& app, const std::string& payload_json);

// The listener: the first URL of the payload goes to open deep link.
void on_deep_link_event(App& app, const std::string& payload_json);

}  // namespace ardesia
