// What a later launch sends the running instance: the JSON of one frame.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/launch_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  const auto launch = ardesia::decode_launch(json);
  if (!launch) return 0;
  // What is taken is handed on unchanged: written again, it reads the same.
  const auto again =
      ardesia::decode_launch(std::string_view(ardesia::encode_launch(*launch)).substr(4));
  if (!again || again->arguments != launch->arguments ||
      again->working_dir != launch->working_dir) {
    __builtin_trap();
  }
  return 0;
}
