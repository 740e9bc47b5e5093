#include "base/target_system.h"

namespace ardesia {

std::string_view target_os() { return ARDESIA_TARGET_OS; }

std::string sign_in_start_label(std::string_view os) {
  return os == "windows" ? "Avvia con Windows" : "Avvia all'accesso";
}

}  // namespace ardesia
