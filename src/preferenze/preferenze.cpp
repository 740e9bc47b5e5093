#include "preferenze/preferenze.h"

namespace ardesia::preferenze {

bool group_switch(const Preferenze& preferenze, std::string_view group_id) {
  for (const auto& group : kGroups) {
    if (group.id == group_id) return preferenze.*group.enabled;
  }
  return preferenze.altro;
}

}  // namespace ardesia::preferenze
