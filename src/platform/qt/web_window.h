#pragma once

#include <QWebEnginePage>
#include <QWidget>
#include <functional>
#include <optional>

#include "lib/renderer_losses.h"
#include "platform/qt/page_api.h"
#include "ports/window_events.h"
#include "ports/windows.h"

class QWebEngineView;
class QWebEngineProfile;

namespace ardesia::qt {

// A page whose top-level navigations ask the window's handler first, whose
// "leave this page?" question is asked in Italian, and which can stand in the
// retry page for its own.
class GuardedPage final : public QWebEnginePage {
 public:
  struct Hooks {
    // The window's navigation policy; none lets every navigation proceed.
    std::function<bool(const std::string& url)> allow;
    // Asks the member whether to leave the page; true leaves.
    std::function<bool()> ask_leave;
    // The member stayed: the load that asked is over, and no load end comes.
    std::function<void()> stayed;
  };

  GuardedPage(QWebEngineProfile* profile, Hooks hooks, QObject* parent);

  // Shows the retry page; its button loads `lost` again.
  void offer_retry(const QUrl& lost);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& message) override;

 private:
  Hooks hooks_;
  std::optional<QUrl> retry_;  // while the retry page shows: what its button loads
};

// One labelled top-level window with its webview.
class WebWindow final : public QWidget {
 public:
  using EventSink = std::function<bool(const ports::WindowEvent&)>;

  // `page_reloaded` is told when the page's engine process went away and the
  // page was loaded again.
  WebWindow(const ports::WindowSpec& spec, const QUrl& url, QWebEngineProfile* profile,
            const QString& api_script, PageApiSinks page_api, EventSink events,
            std::function<void()> page_reloaded);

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
  // The engine process that ran the page went away: load it again, or offer
  // the retry page when that has not held (`RendererLosses`).
  void recover_page();

  std::string label_;
  EventSink events_;
  std::function<void()> page_reloaded_;
  RendererLosses losses_;
  QWebEngineView* view_;
  GuardedPage* page_;
  // Whether the page holds an element in full screen, as its last request said.
  bool page_full_screen_ = false;
};

}  // namespace ardesia::qt
