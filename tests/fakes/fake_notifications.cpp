#include "fakes/fake_notifications.h"

#include <algorithm>

namespace ardesia::testing {
namespace {

class FakeShownToast final : public ports::ShownToast {
 public:
  explicit FakeShownToast(std::shared_ptr<const ports::ToastActivation> handler)
      : handler_(std::move(handler)) {}

 private:
  std::shared_ptr<const ports::ToastActivation> handler_;
};

}  // namespace

std::unique_ptr<ports::ShownToast> FakeNotifications::show_toast(
    const ports::Toast& toast, ports::ToastActivation on_activated) {
  std::lock_guard lock(mutex_);
  attempts_.push_back(toast);
  if (std::ranges::find(refused_app_ids, toast.app_id) != refused_app_ids.end()) return nullptr;
  auto handler = std::make_shared<const ports::ToastActivation>(std::move(on_activated));
  shown_.push_back({toast, handler});
  return std::make_unique<FakeShownToast>(std::move(handler));
}

bool FakeNotifications::show_plain(const std::string& title, const std::string& body) {
  std::lock_guard lock(mutex_);
  if (refuse_plain) return false;
  plain_.push_back({title, body});
  return true;
}

bool FakeNotifications::is_busy() {
  std::lock_guard lock(mutex_);
  ++busy_queries_;
  return busy;
}

std::vector<FakeNotifications::Shown> FakeNotifications::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::vector<ports::Toast> FakeNotifications::attempts() const {
  std::lock_guard lock(mutex_);
  return attempts_;
}

std::vector<FakeNotifications::Plain> FakeNotifications::plain() const {
  std::lock_guard lock(mutex_);
  return plain_;
}

int FakeNotifications::busy_queries() const {
  std::lock_guard lock(mutex_);
  return busy_queries_;
}

bool FakeNotifications::activate(std::size_t index, const std::string& arguments) const {
  std::shared_ptr<const ports::ToastActivation> handler;
  {
    std::lock_guard lock(mutex_);
    if (index >= shown_.size()) return false;
    handler = shown_[index].handler.lock();
  }
  if (!handler) return false;
  (*handler)(arguments);
  return true;
}

bool FakeNotifications::handler_alive(std::size_t index) const {
  std::lock_guard lock(mutex_);
  return index < shown_.size() && !shown_[index].handler.expired();
}

}  // namespace ardesia::testing
