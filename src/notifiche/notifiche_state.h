#pragma once

#include "notifiche/toast_list.h"

namespace ardesia::notifiche {

struct NotificheState {
  ToastList toasts;
};

}  // namespace ardesia::notifiche
