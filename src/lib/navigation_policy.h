#pragma once

#include <string>
#include <string_view>

namespace ardesia {

struct Config;
class App;

// Whether a top-level navigation of the main window may proceed: the embedded
// pages, the site over https, Discord's sign-in pages, blob: and data:.
bool navigation_allowed(const Config& config, const std::string& url);

// The handler given to the main window: refused URLs go to the default browser.
bool handle_main_navigation(App& app, const std::string& url);

// The handler of the windows that show one embedded page (the mini player, the
// quick menu): their own pages and the retry page (data:) stay; anything else
// is refused, web, mail and phone links going to the desktop's handlers.
bool handle_local_window_navigation(App& app, const std::string& url);

// Whether links of `scheme` (lower case) leave for the desktop's handlers:
// http, https, mailto and tel.
bool handed_to_desktop(std::string_view scheme);

// Discord's web domain, whose sign-in pages may open inside the window.
inline constexpr const char* kDiscordDomain = "discord.com";

}  // namespace ardesia
