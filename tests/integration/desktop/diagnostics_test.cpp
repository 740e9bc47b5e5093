// "ardesia --diagnostica" run as the member runs it, in a world with a
// notification server, a tray host, a Discord socket and the app's entries,
// and in a bare one without any of them.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "aggiornamenti/wait_for.h"
#include "notifiche/notification_desktop.h"
#include "xvfb.h"

namespace ardesia::testing {
namespace {

// A Unix socket listening at `path` for as long as the object lives, as a
// running Discord client keeps one.
class ListeningSocket {
 public:
  explicit ListeningSocket(const QString& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    if (fd_ < 0 || static_cast<std::size_t>(bytes.size()) >= sizeof(address.sun_path)) return;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                 listen(fd_, 1) == 0;
  }
  ~ListeningSocket() {
    if (fd_ >= 0) close(fd_);
  }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

// A member's home of its own: config, data, runtime and temporary folders.
class Home {
 public:
  Home() {
    for (const char* folder : {"config", "data", "share", "run", "tmp"}) QDir(path(folder)).mkpath(".");
    QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  void write(const QString& name, const QByteArray& text) const {
    QDir().mkpath(QFileInfo(path(name)).path());
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text);
  }
  QProcessEnvironment environment(const QString& bus, const QString& display) const {
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("HOME", dir_.path());
    environment.insert("XDG_CONFIG_HOME", path("config"));
    environment.insert("XDG_DATA_HOME", path("data"));
    environment.insert("XDG_DATA_DIRS", path("share"));
    environment.insert("XDG_RUNTIME_DIR", path("run"));
    environment.insert("TMPDIR", path("tmp"));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus);
    if (!display.isEmpty()) environment.insert("DISPLAY", display);
    return environment;
  }

 private:
  QTemporaryDir dir_;
};

// The report, or what went wrong running it.
QString diagnostics(const QProcessEnvironment& environment) {
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(ARDESIA_PROGRAM, {"--diagnostica"});
  if (!program.waitForFinished(60'000)) {
    program.kill();
    program.waitForFinished(5000);
    return "the program did not end";
  }
  if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
    return "exit " + QString::number(program.exitCode()) + ": " +
           QString::fromUtf8(program.readAllStandardError());
  }
  return QString::fromUtf8(program.readAllStandardOutput());
}

TEST(DiagnosticsTest, AWorldWhereEverythingIsThere) {
  NotificationDesktop desktop;
  ASSERT_EQ(desktop.error(), QString());
  Xvfb xvfb;
  ASSERT_FALSE(xvfb.display().isEmpty());
  Home home;
  ListeningSocket discord(home.path("run/discord-ipc-0"));
  ASSERT_TRUE(discord.listening());
  home.write("config/autostart/ardesia.desktop", "[Desktop Entry]\nType=Application\n");
  home.write("data/applications/it.ardesia.desktop.desktop", "[Desktop Entry]\nType=Application\n");
  home.write("config/mimeapps.list",
             "[Default Applications]\nx-scheme-handler/ardesia=it.ardesia.desktop.desktop\n");
  QProcess tray;
  auto tray_environment = QProcessEnvironment::systemEnvironment();
  tray_environment.insert("DISPLAY", xvfb.display());
  tray.setProcessEnvironment(tray_environment);
  tray.start("trayer", {"--edge", "top"});
  ASSERT_TRUE(tray.waitForStarted(20'000));
  const auto environment = home.environment(desktop.address(), xvfb.display());

  // The tray host takes its place a moment after it starts.
  QString report;
  ASSERT_TRUE(wait_for([&] {
    report = diagnostics(environment);
    return report.contains("XEmbed");
  })) << report.toStdString();
  for (const QString& line : {
           QString("  ✓ Notifiche: dunst"),
           QString("pulsanti Apri, Segna come letta e Tra un'ora"),
           QString("  ✓ Non disturbare: spento.\n"),
           QString("  ✓ Icona nell'area di notifica: area di notifica XEmbed.\n"),
           QString("  ✓ Scorciatoia Ctrl+Alt+M: disponibile (tasti del server X).\n"),
           QString("  ✓ Scorciatoia Ctrl+Alt+V: disponibile (tasti del server X).\n"),
           "  ✓ Discord: trovato in " + home.path("run/discord-ipc-0") + ".\n",
           "  ✓ Avvio all'accesso: attivo (" + home.path("config/autostart/ardesia.desktop") +
               ").\n",
           "  ✓ Link ardesia://: li apre Ardesia (" +
               home.path("data/applications/it.ardesia.desktop.desktop") + ").\n",
           "  ✓ Cartella dei dati: " + home.path("config/it.ardesia.desktop") + ", scrivibile.\n",
       }) {
    EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\nin:\n" << report.toStdString();
  }

  ASSERT_TRUE(desktop.dunstctl({"set-paused", "true"}));
  EXPECT_TRUE(diagnostics(environment).contains("  ✓ Non disturbare: attivo;"));
  tray.terminate();
  tray.waitForFinished(5000);
}

// No notification server, no tray host, no X server, nothing installed: the
// report still comes (no window is needed for it) and says what is missing.
TEST(DiagnosticsTest, ABareWorld) {
  NotificationDesktop bus(/*with_server=*/false);
  ASSERT_EQ(bus.error(), QString());
  Home home;
  const QString report = diagnostics(home.environment(bus.address(), QString()));
  for (const char* line : {
           "  ✗ Notifiche: nessun server delle notifiche risponde;",
           "  ✗ Icona nell'area di notifica: nessuna;",
           "  ✗ Scorciatoia Ctrl+Alt+M: occupata",
           "  ✗ Discord: non trovato (cercato in ",
           "  ✓ Avvio all'accesso: spento (",
           "  ✗ Link ardesia://: nessuna voce li gestisce;",
       }) {
    EXPECT_TRUE(report.contains(QString::fromUtf8(line))) << line << "\nin:\n"
                                                           << report.toStdString();
  }
  EXPECT_FALSE(report.contains("Non disturbare")) << report.toStdString();
}

}  // namespace
}  // namespace ardesia::testing
