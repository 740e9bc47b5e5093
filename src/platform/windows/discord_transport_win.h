#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/windows/pipe_owner_win.h"
#include "platform/windows/win_handles.h"
#include "ports/discord_transport.h"

namespace ardesia::platform {

// Where the Discord client listens: this followed by 0..9.
inline constexpr wchar_t kDiscordPipePrefix[] = L"\\\\?\\pipe\\discord-ipc-";

// The Discord transport over named pipes. Reading and writing each give up
// after `io_timeout`. A pipe whose server does not run as `member` is closed
// again and the next number tried, as if it had not opened; with no member
// (this process's user could not be read) no server is trusted.
class WindowsDiscordTransport final : public ports::DiscordTransport {
 public:
  WindowsDiscordTransport(std::wstring pipe_prefix, std::chrono::milliseconds io_timeout,
                          std::optional<UserSid> member);

  bool open() override;
  void close() override;
  bool write(std::span<const std::uint8_t> bytes) override;
  bool read(std::span<std::uint8_t> buffer) override;
  bool has_input() override;
  std::int64_t process_id() const override;

 private:
  UniqueHandle open_endpoint(int number) const;

  const std::wstring pipe_prefix_;
  const std::chrono::milliseconds io_timeout_;
  const std::optional<UserSid> member_;
  UniqueHandle pipe_;
};

// The transport the desktop uses: Discord's own pipes, 3 s per read or write,
// servers of this process's user only.
std::unique_ptr<ports::DiscordTransport> make_windows_discord_transport();

}  // namespace ardesia::platform
