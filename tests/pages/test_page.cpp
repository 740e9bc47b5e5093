#include "test_page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineFullScreenRequest>
#include <cstdio>

namespace pagetest {
namespace {

QJsonObject parse_object(const QString& text) {
  return QJsonDocument::fromJson(text.toUtf8()).object();
}

}  // namespace

TestPage::TestPage(QWebEngineProfile* profile, bool verbose, QObject* parent)
    : QWebEnginePage(profile, parent), verbose_(verbose) {
  // Full screen is granted as the shell grants it, so the page's own
  // "fullscreenchange" events are real.
  connect(this, &QWebEnginePage::fullScreenRequested,
          [](QWebEngineFullScreenRequest request) { request.accept(); });
}

bool TestPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool is_main_frame) {
  if (!is_main_frame) return true;
  if (!first_navigation_done_) {
    first_navigation_done_ = true;
    return true;
  }
  const QString quoted = QString::fromUtf8(
      QJsonDocument(QJsonArray{url.toString(QUrl::FullyEncoded)}).toJson(QJsonDocument::Compact));
  runJavaScript("window.__pageHarness && window.__pageHarness.navigated(" + quoted + "[0])");
  return false;
}

void TestPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                        int line, const QString& source) {
  if (message.startsWith("@@result ")) {
    const QJsonObject result = parse_object(message.mid(9));
    results_.push_back(
        {result["case"].toString(), result["ok"].toBool(), result["message"].toString()});
  } else if (message == "@@done") {
    done_ = true;
  } else if (message.startsWith("@@native ")) {
    emit nativeInputRequested(parse_object(message.mid(9)));
  } else if (verbose_ || level == ErrorMessageLevel) {
    std::fprintf(stderr, "  [page] %s:%d %s\n", qPrintable(source), line, qPrintable(message));
  }
}

}  // namespace pagetest
