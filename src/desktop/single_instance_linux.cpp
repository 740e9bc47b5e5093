#include <unistd.h>

#include <QStandardPaths>

#include "shell/qt/single_instance_qt.h"

namespace ardesia::qt {

// Both live in the user's private runtime folder ($XDG_RUNTIME_DIR, or a
// private folder Qt makes under /tmp); the user id in the names keeps users
// apart even where that folder is shared.
InstancePlace instance_place(const std::string& identifier) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  const QString base = folder + "/" + QString::fromStdString(identifier) + "-" +
                       QString::number(static_cast<qulonglong>(::getuid()));
  return {base + ".lock", base + ".sock"};
}

Launch this_launch(int argc, char** argv) { return launch_here({argv, argv + argc}); }

// The window manager judges the instance's own request to come forward;
// there is nothing a later launch could lend it.
void before_hand_over(const QLocalSocket&) {}

}  // namespace ardesia::qt
