#include "preferenze/live_preferenze.h"

namespace ardesia::preferenze {

void LivePreferenze::register_loaded(const Preferenze& loaded) {
  std::lock_guard lock(mutex_);
  if (!record_) record_ = loaded;
}

Preferenze LivePreferenze::read() const {
  std::lock_guard lock(mutex_);
  return record_.value_or(Preferenze{});
}

void LivePreferenze::change(const std::function<void(Preferenze&)>& change) {
  std::lock_guard lock(mutex_);
  if (record_) change(*record_);
}

}  // namespace ardesia::preferenze
