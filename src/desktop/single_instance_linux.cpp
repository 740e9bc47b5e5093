#include <string>

#include "base/path_text.h"
#include "base/private_files.h"
#include "platform/linux/instance_socket_linux.h"
#include "platform/linux/runtime_dir_linux.h"
#include "platform/qt/qt_small_ports.h"
#include "platform/qt/single_instance_qt.h"

namespace ardesia::qt {
namespace {

constexpr const char* kInstanceFolder = "istanza";

}  // namespace

// Both live in the member's private runtime folder, or where there is no
// usable one (su, some display managers) in a private folder under the app
// data folder; the user id in the names keeps users apart all the same.
InstancePlace instance_place(const std::string& identifier) {
  auto folder = platform::private_runtime_dir();
  if (!folder) {
    const auto app_data = QtPaths(identifier, std::nullopt).app_data_dir();
    if (app_data && make_private_folder(*app_data / kInstanceFolder) &&
        platform::is_private_folder(*app_data / kInstanceFolder)) {
      folder = *app_data / kInstanceFolder;
    }
  }
  // Nowhere private at all: the temporary folder, with the user id in the names.
  const auto files =
      platform::instance_files(folder.value_or(std::filesystem::temp_directory_path()), identifier);
  return {QString::fromStdString(utf8_from_path(files.lock)),
          QString::fromStdString(utf8_from_path(files.socket))};
}

Launch this_launch(int argc, char** argv) { return launch_here({argv, argv + argc}); }

// The socket lies in the member's own folder (see above), and the window
// manager judges the instance's own request to come forward: there is
// nothing to check or lend.
bool ready_to_hand_over(const QLocalSocket&) { return true; }

}  // namespace ardesia::qt
