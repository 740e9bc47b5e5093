#include "platform/linux/installer_linux.h"

#include "platform/linux/appimage_linux.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>
#include <QTimer>
#include <array>
#include <utility>

namespace ardesia::platform {
namespace {

// An installer that has not finished in this time is stopped and counts as failed.
constexpr int kInstallTimeoutMs = 10 * 60 * 1000;

constexpr auto kExecutable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                             QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// Qt's processor names to the ones update manifests use.
constexpr std::array<std::pair<const char*, const char*>, 4> kManifestArchitectures{{
    {"x86_64", "x86_64"},
    {"i386", "i686"},
    {"arm64", "aarch64"},
    {"arm", "armv7"},
}};

void answer_later(std::function<void(bool)> done, bool ok) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [done = std::move(done), ok] { done(ok); },
      Qt::QueuedConnection);
}

// Writes the new AppImage beside the old one and renames it over it, so the
// running AppImage is never left half written.
bool replace_appimage(const std::filesystem::path& update, const std::filesystem::path& appimage) {
  QFile source(QString::fromStdString(update.string()));
  QSaveFile target(QString::fromStdString(appimage.string()));
  if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) return false;
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(1 << 16);
    if (chunk.isEmpty() || target.write(chunk) != chunk.size()) return false;  // QSaveFile discards
  }
  return target.setPermissions(kExecutable) && target.commit();
}

void run_passive(const std::filesystem::path& installer, std::function<void(bool)> done) {
  const QString program = QString::fromStdString(installer.string());
  if (!QFile::setPermissions(
          program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    return answer_later(std::move(done), false);
  }
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(program);
  process->setArguments({QStringLiteral("--passive")});
  process->setStandardInputFile(QProcess::nullDevice());
  // The installer's own output goes where the app's goes, not into memory.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  auto finish = [process, done = std::move(done)](bool ok) {
    process->disconnect();
    process->deleteLater();
    done(ok);
  };
  QObject::connect(process, &QProcess::finished, process,
                   [finish](int code, QProcess::ExitStatus status) {
                     finish(status == QProcess::NormalExit && code == 0);
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [finish](QProcess::ProcessError error) {
                     // Other errors are followed by `finished`.
                     if (error == QProcess::FailedToStart) finish(false);
                   });
  QTimer::singleShot(kInstallTimeoutMs, process, [process] { process->kill(); });
  process->start();
}

}  // namespace

std::optional<std::filesystem::path> LinuxInstaller::running_appimage() {
  return platform::running_appimage();
}

std::string LinuxInstaller::update_target() const {
  const std::string architecture = QSysInfo::buildCpuArchitecture().toStdString();
  for (const auto& [qt_name, manifest_name] : kManifestArchitectures) {
    if (architecture == qt_name) return std::string("linux-") + manifest_name;
  }
  return "linux-" + architecture;
}

void LinuxInstaller::install(const std::filesystem::path& file, std::function<void(bool)> done) {
  if (appimage_) return answer_later(std::move(done), replace_appimage(file, *appimage_));
  run_passive(file, std::move(done));
}

}  // namespace ardesia::platform
