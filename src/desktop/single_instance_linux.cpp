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

// The socket lies in the member's own folder (see above), and the window
// manager judges the instance's own request to come forward: there is
// nothing to check or lend.
bool ready_to_hand_over(const QLocalSocket&) { return true; }

}  // namespace ardesia::qt
