#pragma once

#include <QJsonObject>
#include <QString>
#include <QWebEnginePage>
#include <vector>

namespace pagetest {

struct CaseResult {
  QString name;
  bool ok = false;
  QString message;
};

// A page under test. It lets only its first navigation through and reports
// every later one to the harness in the page, so a page that replaces itself
// stays put and can be inspected. It collects the harness's "@@" messages.
class TestPage final : public QWebEnginePage {
  Q_OBJECT
 public:
  TestPage(QWebEngineProfile* profile, bool verbose, QObject* parent);

  const std::vector<CaseResult>& results() const { return results_; }
  bool done() const { return done_; }

 signals:
  // The harness asks for real input (a click or a key) from the runner.
  void nativeInputRequested(const QJsonObject& request);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

 private:
  bool verbose_;
  bool first_navigation_done_ = false;
  bool done_ = false;
  std::vector<CaseResult> results_;
};

}  // namespace pagetest
