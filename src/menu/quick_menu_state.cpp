#include "menu/quick_menu_state.h"

namespace ardesia::menu {

void QuickMenuState::set_click(ClickPosition click) {
  std::lock_guard lock(click_mutex_);
  click_ = click;
}

ClickPosition QuickMenuState::click() const {
  std::lock_guard lock(click_mutex_);
  return click_;
}

void QuickMenuState::set_taskbars(std::vector<TaskbarEntry> taskbars) {
  std::lock_guard lock(taskbars_mutex_);
  taskbars_ = std::move(taskbars);
}

std::vector<TaskbarEntry> QuickMenuState::taskbars() const {
  std::lock_guard lock(taskbars_mutex_);
  return taskbars_;
}

std::string QuickMenuState::describe_taskbars() const {
  std::lock_guard lock(taskbars_mutex_);
  std::string text = "[";
  for (std::size_t i = 0; i < taskbars_.size(); ++i) {
    if (i > 0) text += ", ";
    const TaskbarEntry& entry = taskbars_[i];
    text += "(" + std::to_string(entry.handle) + ", " + std::to_string(entry.left) + ", " +
            std::to_string(entry.top) + ")";
  }
  return text + "]";
}

}  // namespace ardesia::menu
