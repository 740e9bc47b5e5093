#pragma once

#include <QWebEnginePage>
#include <QWidget>
#include <functional>

#include "ports/window_events.h"
#include "ports/windows.h"
#include "platform/qt/page_api.h"

class QWebEngineView;
class QWebEngineProfile;

namespace ardesia::qt {

// A page whose top-level navigations ask the window's handler first.
class GuardedPage final : public QWebEnginePage {
 public:
  GuardedPage(QWebEngineProfile* profile, std::function<bool(const std::string&)> allow,
              QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  std::function<bool(const std::string&)> allow_;
};

// One labelled top-level window with its webview.
class WebWindow final : public QWidget {
 public:
  using EventSink = std::function<bool(const ports::WindowEvent&)>;

  WebWindow(const ports::WindowSpec& spec, const QUrl& url, QWebEngineProfile* profile,
            const QString& api_script, CommandSink commands, EventSink events);

  QWebEnginePage* page() const { return page_; }
  const std::string& label() const { return label_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void apply_attributes(const ports::WindowSpec& spec);
  // Page creation, load starts and ends go to the start-up timeline, when it
  // is written.
  void mark_loads();
  void install_scripts(const ports::WindowSpec& spec, const QString& api_script);

  std::string label_;
  EventSink events_;
  QWebEngineView* view_;
  GuardedPage* page_;
};

}  // namespace ardesia::qt
