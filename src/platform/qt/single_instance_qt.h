#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/instance_claim.h"
#include "base/launch_message.h"

class QLocalServer;
class QLocalSocket;

namespace ardesia::qt {

// Where the one instance of a user is found: a lock file and a local server
// name, both derived from the identifier and the user (on Windows, the
// user's session too).
struct InstancePlace {
  QString lock_file;
  QString server_name;
};

// One process per user. The first process holds the lock for its whole life
// and listens on a local socket only its user can reach; a later process
// hands it its arguments and working directory, then ends before any window
// exists.
class SingleInstance final {
 public:
  using Role = InstanceRole;

  explicit SingleInstance(InstancePlace place);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Runs first, before the application object exists (claim_instance, with
  // the lock file). A socket left by a crashed process is taken over too.
  Role claim(const Launch& self);

  // Primary only, once the application object exists: later launches arrive
  // on this thread. The server closes when the event loop is about to end.
  bool listen(std::function<void(Launch)> on_launch);

 private:
  Handover hand_over(const QByteArray& frame, std::chrono::steady_clock::time_point deadline);
  void accept_connections();

  InstancePlace place_;
  QLockFile lock_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void(Launch)> on_launch_;
};

// What differs per system, given by src/desktop/single_instance_<system>.cpp:
//
// the place of the identifier's instance for this user;
InstancePlace instance_place(const std::string& identifier);
// the arguments and working directory of this process, before Qt has parsed anything;
Launch this_launch(int argc, char** argv);
// whether the server a later launch has reached is the member's own instance,
// preparing it to take the launch (the launch is refused to any other).
bool ready_to_hand_over(const QLocalSocket& connection);

}  // namespace ardesia::qt
