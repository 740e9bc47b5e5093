#pragma once

#include <QCoreApplication>

#include "ports/ui_thread.h"

namespace ardesia::qt {

class QtUiThread final : public ports::UiThread {
 public:
  void post(std::function<void()> task) override {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
  }
};

}  // namespace ardesia::qt
