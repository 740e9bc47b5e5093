// A byte stream from whatever answers on the Discord socket.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "presenza/discord_frames.h"
#include "ports/discord_transport.h"

namespace {

// Reads come from the input; the peer has nothing more once it is used up.
class InputTransport final : public ardesia::ports::DiscordTransport {
 public:
  explicit InputTransport(std::span<const std::uint8_t> input) : input_(input) {}
  bool open() override { return true; }
  void close() override {}
  bool write(std::span<const std::uint8_t>) override { return true; }
  bool read(std::span<std::uint8_t> buffer) override {
    if (buffer.size() > input_.size()) return false;
    std::copy_n(input_.begin(), buffer.size(), buffer.begin());
    input_ = input_.subspan(buffer.size());
    return true;
  }
  bool has_input() override { return !input_.empty(); }
  std::int64_t process_id() const override { return 1; }

 private:
  std::span<const std::uint8_t> input_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputTransport transport({data, size});
  // Frame after frame until the stream can no longer be trusted.
  while (const auto frame = ardesia::presenza::read_frame(transport)) {
    const auto bytes = ardesia::presenza::encode_frame(frame->opcode, frame->payload);
    // Written out again (numbers and escapes may come out longer) it reads back.
    if (bytes.size() > 8 + ardesia::presenza::kMaxFramePayload) continue;
    InputTransport echo(bytes);
    if (!ardesia::presenza::read_frame(echo)) __builtin_trap();
  }
  return 0;
}
