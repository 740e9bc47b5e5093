#pragma once

#include <QDir>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

namespace pagetest {

inline constexpr char kAppScheme[] = "ardesia-app";
inline constexpr char kAppHost[] = "avvio";

// Registers the shell's own scheme; must run before the application object exists.
void register_app_scheme();

// Serves the files of the embedded-pages folder at ardesia-app://avvio/<file>,
// as the shell serves them from its resources.
class PagesFolderHandler final : public QWebEngineUrlSchemeHandler {
 public:
  PagesFolderHandler(QDir folder, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QDir folder_;
};

// Keeps the tests off the network: every request that is not for the shell's
// own scheme or inline content is blocked (a network error for the page).
class OfflineInterceptor final : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace pagetest
