#pragma once

#include <QWebEngineUrlSchemeHandler>

namespace ardesia::qt {

// Serves the embedded pages (compiled-in resources under :/avvio) at
// ardesia-app://avvio/<file>.
class AppSchemeHandler final : public QWebEngineUrlSchemeHandler {
 public:
  AppSchemeHandler(QByteArray scheme, QString host, QObject* parent = nullptr);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

  // Must run before the QApplication exists.
  static void register_scheme(const QByteArray& scheme);

 private:
  QByteArray scheme_;
  QString host_;
};

}  // namespace ardesia::qt
