#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ports/notifications.h"

namespace ardesia::testing {

// Records every toast and plain notification. A shown toast's handler stays
// reachable through `activate` only while the app still holds its handle.
class FakeNotifications final : public ports::Notifications {
 public:
  struct Shown {
    ports::Toast toast;
    std::weak_ptr<const ports::ToastActivation> handler;
  };
  struct Plain {
    std::string title;
    std::string body;
  };

  std::unique_ptr<ports::ShownToast> show_toast(const ports::Toast& toast,
                                                ports::ToastActivation on_activated) override;
  bool show_plain(const std::string& title, const std::string& body) override;
  bool is_busy() override;

  std::vector<Shown> shown() const;
  // Every attempt, including refused ones, in order.
  std::vector<ports::Toast> attempts() const;
  std::vector<Plain> plain() const;
  int busy_queries() const;
  // Runs the handler of the n-th shown toast as the desktop would; false when
  // the app has released that toast.
  bool activate(std::size_t index, const std::string& arguments) const;
  bool handler_alive(std::size_t index) const;

  // Toasts under these app ids are refused.
  std::vector<std::string> refused_app_ids;
  bool refuse_plain = false;
  bool busy = false;

 private:
  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
  std::vector<ports::Toast> attempts_;
  std::vector<Plain> plain_;
  int busy_queries_ = 0;
};

}  // namespace ardesia::testing
