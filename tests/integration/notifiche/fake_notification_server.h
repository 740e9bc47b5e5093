#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <vector>

namespace ardesia::testing {

// A notification server of our own on a test bus, for what dunst cannot be
// made to do: stall, refuse, restart with fresh ids, offer fewer capabilities.
class FakeNotificationServer final : public QDBusVirtualObject {
 public:
  enum class Mode { Answer, Stall, Refuse };

  FakeNotificationServer(QDBusConnection bus, QStringList capabilities);
  ~FakeNotificationServer() override;
  FakeNotificationServer(const FakeNotificationServer&) = delete;
  FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

  // Takes the notifications name; false when it could not.
  bool start();
  void set_mode(Mode mode) { mode_ = mode; }
  // Answers every call held while stalling.
  void answer_held();

  // The calls received so far, in order.
  const std::vector<QDBusMessage>& calls() const { return calls_; }
  int count(const QString& member) const;
  // The last Notify call's arguments.
  QVariantList last_notify() const;
  // Sends the server's ActionInvoked signal, as after a click.
  bool invoke(uint id, const QString& key);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  QDBusMessage answer(const QDBusMessage& call);

  QDBusConnection bus_;
  QStringList capabilities_;
  Mode mode_ = Mode::Answer;
  uint next_id_ = 1;
  std::vector<QDBusMessage> calls_;
  std::vector<QDBusMessage> held_;
};

}  // namespace ardesia::testing
