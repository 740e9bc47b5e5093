// The preferences file as any bytes on the disk could make it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "preferenze/preferences_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto preferenze = ardesia::preferenze::parse_preferenze(text);
  if (!preferenze) return 0;
  // What is read is written back so that it reads the same.
  const auto again =
      ardesia::preferenze::parse_preferenze(ardesia::preferenze::format_preferenze(*preferenze));
  if (!again || ardesia::preferenze::format_preferenze(*again) !=
                    ardesia::preferenze::format_preferenze(*preferenze)) {
    __builtin_trap();
  }
  return 0;
}
