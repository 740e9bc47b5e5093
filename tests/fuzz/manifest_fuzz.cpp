// The update manifest as the network could deliver it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "aggiornamenti/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto manifest = ardesia::aggiornamenti::parse_manifest(body, "linux-x86_64");
  // Whatever is accepted downloads over https only.
  if (manifest && !manifest->url.starts_with("https:")) __builtin_trap();
  return 0;
}
