#include "platform/qt/qt_small_ports.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

#include "lib/deep_links.h"
#include "base/path_text.h"

namespace ardesia::qt {

bool QtOpener::open_url(const std::string& url) {
  const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid()) return false;
  return QDesktopServices::openUrl(parsed);
}

std::optional<std::filesystem::path> QtPaths::app_data_dir() const {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
    const QString home = QDir::homePath();
    if (home.isEmpty()) return std::nullopt;
    base = home + "/.config";
  }
  return path_from_utf8(base.toStdString()) / identifier_;
}

std::filesystem::path QtPaths::temp_dir() const {
  return path_from_utf8(QDir::tempPath().toStdString());
}

std::optional<std::filesystem::path> QtPaths::executable() const {
  if (launcher_) return launcher_;
  const QString path = QCoreApplication::applicationFilePath();
  if (path.isEmpty()) return std::nullopt;
  return path_from_utf8(path.toStdString());
}

void QtLifecycle::exit(int code) {
  if (before_exit_) before_exit_();
  QCoreApplication::exit(code);
}

void QtLifecycle::restart() {
  std::vector<std::string> launch;
  for (const QString& argument : QCoreApplication::arguments()) {
    launch.push_back(argument.toStdString());
  }
  if (!launch.empty()) launch.erase(launch.begin());
  QStringList arguments;
  for (const auto& argument : restart_arguments(launch)) {
    arguments << QString::fromStdString(argument);
  }
  const auto executable = paths_.executable();
  const QString program = executable ? QString::fromStdString(utf8_from_path(*executable))
                                     : QCoreApplication::applicationFilePath();
  // The new process waits on the single-instance lock until this one is gone.
  // When it cannot be started, this one stays: better the old version than none.
  if (!QProcess::startDetached(program, arguments)) return;
  exit(0);
}

}  // namespace ardesia::qt
