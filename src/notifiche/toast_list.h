#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "ports/notifications.h"

namespace ardesia::notifiche {

// Keeps the most recent toasts (and with them their activation handlers)
// alive; the oldest leave first.
class ToastList {
 public:
  static constexpr std::size_t kCapacity = 25;

  void add(std::unique_ptr<ports::ShownToast> toast);
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::unique_ptr<ports::ShownToast>> toasts_;
};

}  // namespace ardesia::notifiche
