#include "notifiche/toast_list.h"

#include <vector>

namespace ardesia::notifiche {

void ToastList::add(std::unique_ptr<ports::ShownToast> toast) {
  // Released after the lock: a backend may take its own lock to drop a handler.
  std::vector<std::unique_ptr<ports::ShownToast>> released;
  std::lock_guard lock(mutex_);
  toasts_.push_back(std::move(toast));
  while (toasts_.size() > kCapacity) {
    released.push_back(std::move(toasts_.front()));
    toasts_.pop_front();
  }
}

std::size_t ToastList::size() const {
  std::lock_guard lock(mutex_);
  return toasts_.size();
}

}  // namespace ardesia::notifiche
