#pragma once

#include <memory>

#include "shell/discord_transport.h"

namespace ardesia::platform {

// The Discord transport over the named pipes "\\?\pipe\discord-ipc-0".."9".
std::unique_ptr<shell::DiscordTransport> make_windows_discord_transport();

}  // namespace ardesia::platform
