#pragma once

#include <QProcess>
#include <QString>

namespace ardesia::testing {

// An Xvfb display of its own, for as long as the object lives.
class Xvfb {
 public:
  Xvfb() {
    process_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    if (!process_.waitForStarted(20'000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(20'000)) {
    }
    const QByteArray number = process_.readLine().trimmed();
    if (!number.isEmpty()) display_ = ":" + QString::fromLatin1(number);
  }
  ~Xvfb() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // ":N", or empty when Xvfb did not start.
  QString display() const { return display_; }

 private:
  QProcess process_;
  QString display_;
};

}  // namespace ardesia::testing
