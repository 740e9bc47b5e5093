#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "preferenze/preferenze.h"

namespace ardesia::preferenze {

// The one live record of the process, behind its lock. Readers get a copy
// and never hold the lock while they work.
class LivePreferenze {
 public:
  // Registers the loaded record; when one is registered already, `loaded` is
  // dropped.
  void register_loaded(const Preferenze& loaded);
  // A copy of the live record, or the defaults before registration.
  Preferenze read() const;
  // Runs `change` on the live record with the lock held. Nothing happens
  // before a record is registered.
  void change(const std::function<void(Preferenze&)>& change);

 private:
  mutable std::mutex mutex_;
  std::optional<Preferenze> record_;
};

}  // namespace ardesia::preferenze
