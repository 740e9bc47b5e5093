// The URL parser on any text: it must never crash, and what it writes out
// must read back as the same URL.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto url = ardesia::parse_url(text);
  if (!url) return 0;
  ardesia::host_within(url->host, "ardesia.example");
  const std::string written = ardesia::strict_text(*url);
  const auto again = ardesia::parse_url(written);
  if (!again || ardesia::strict_text(*again) != written) __builtin_trap();
  return 0;
}
