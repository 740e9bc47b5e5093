// The application's single-instance flow with nothing else: claims the
// instance before the application object exists, then listens and prints
// every launch it receives as one JSON line. Exits 0 after handing over, 1
// when no instance could be reached. A launch carrying "--esci" ends it in
// order; "--riavvia" starts a new probe first, as a restart does. A probe
// ends by itself after a minute.
#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "base/json.h"
#include "platform/qt/single_instance_qt.h"

namespace {

bool has(const ardesia::Launch& launch, const char* argument) {
  return std::find(launch.arguments.begin(), launch.arguments.end(), argument) !=
         launch.arguments.end();
}

}  // namespace

int main(int argc, char** argv) {
  using ardesia::qt::SingleInstance;
  SingleInstance instance(ardesia::qt::instance_place("it.ardesia.desktop"));
  switch (instance.claim(ardesia::qt::this_launch(argc, argv))) {
    case SingleInstance::Role::HandedOver:
      return 0;
    case SingleInstance::Role::Unreachable:
      return 1;
    case SingleInstance::Role::Primary:
      break;
  }
  QCoreApplication application(argc, argv);
  const bool listening = instance.listen([](const ardesia::Launch& launch) {
    const ardesia::Json line = {{"arguments", launch.arguments},
                                {"working_dir", launch.working_dir}};
    std::fputs((line.dump(-1, ' ', false, ardesia::Json::error_handler_t::replace) + "\n").c_str(),
               stdout);
    std::fflush(stdout);
    if (has(launch, "--riavvia")) {
      QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
      QCoreApplication::quit();
    } else if (has(launch, "--esci")) {
      QCoreApplication::quit();
    }
  });
  if (!listening) return 2;
  // A probe left behind by a failed test ends by itself.
  QTimer::singleShot(60'000, &application, &QCoreApplication::quit);
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  return QCoreApplication::exec();
}
