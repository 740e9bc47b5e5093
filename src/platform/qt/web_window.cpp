#include "platform/qt/web_window.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <chrono>

#include "base/timeline.h"
#include "platform/qt/blank_window.h"
#include "platform/qt/leave_prompt.h"

namespace ardesia::qt {

GuardedPage::GuardedPage(QWebEngineProfile* profile, Hooks hooks, QObject* parent)
    : QWebEnginePage(profile, parent), hooks_(std::move(hooks)) {}

void GuardedPage::offer_retry(const QUrl& lost) {
  retry_ = lost;
  load(QUrl(QString::fromStdString(retry_page_url())));
}

bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                          bool is_main_frame) {
  if (!is_main_frame) return true;
  const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
  if (retry_) {
    // The retry page's button: the page comes back by the address it had,
    // asked of the policy as any load.
    if (type == NavigationTypeLinkClicked && is_retry_request(text)) {
      QTimer::singleShot(0, this, [this, lost = *retry_] { load(lost); });
      retry_.reset();
      return false;
    }
    if (url.scheme() != QStringLiteral("data")) retry_.reset();
  }
  return !hooks_.allow || hooks_.allow(text);
}

bool GuardedPage::javaScriptConfirm(const QUrl& origin, const QString& message) {
  if (!is_leave_page_question(message)) return QWebEnginePage::javaScriptConfirm(origin, message);
  const bool leave = !hooks_.ask_leave || hooks_.ask_leave();
  if (!leave && hooks_.stayed) hooks_.stayed();
  return leave;
}

WebWindow::WebWindow(const ports::WindowSpec& spec, const QUrl& url, QWebEngineProfile* profile,
                     const QString& api_script, PageApiSinks page_api, EventSink events,
                     std::function<void()> page_reloaded)
    : label_(spec.label), events_(std::move(events)), page_reloaded_(std::move(page_reloaded)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  view_ = new QWebEngineView(this);
  page_ = new GuardedPage(profile,
                          {.allow = spec.allow_navigation,
                           .ask_leave = [this] { return ask_leave_page(this); },
                           .stayed =
                               [this, told = spec.load_ended] {
                                 if (told) told(committed_url(*page_));
                               }},
                          view_);
  if (spec.load_ended) {
    connect(page_, &QWebEnginePage::loadFinished, this,
            [this, told = spec.load_ended](bool) { told(committed_url(*page_)); });
  }
  connect(page_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status != QWebEnginePage::NormalTerminationStatus) recover_page();
          });
  view_->setPage(page_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);

  auto* channel = new QWebChannel(page_);
  channel->registerObject(QStringLiteral("arShell"), new PageApi(
                                                         label_, page_, std::move(page_api),
                                                         [this] {
                                                           if (auto* handle = windowHandle())
                                                             handle->startSystemMove();
                                                         },
                                                         channel));
  page_->setWebChannel(channel);

  // The page's own full screen (a video's, an element's) takes the window
  // with it; the page then hears fullscreenchange as in a browser.
  connect(page_, &QWebEnginePage::fullScreenRequested, this,
          [this](QWebEngineFullScreenRequest request) {
            request.accept();
            page_full_screen_ = request.toggleOn();
            setWindowState(page_full_screen_ ? (windowState() | Qt::WindowFullScreen)
                                             : (windowState() & ~Qt::WindowFullScreen));
          });
  connect(page_, &QWebEnginePage::newWindowRequested, this,
          [this, policy = spec.allow_navigation](QWebEngineNewWindowRequest& request) {
            open_new_window(request, policy, *page_, *this);
          });

  apply_attributes(spec);
  install_scripts(spec, api_script);
  mark_loads();
  page_->load(url);
}

void WebWindow::recover_page() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  switch (losses_.lost(now.count())) {
    case RendererLossAnswer::Reload:
      // Out of the engine's report first.
      QTimer::singleShot(0, page_, [page = page_] { page->triggerAction(QWebEnginePage::Reload); });
      if (page_reloaded_) page_reloaded_();
      break;
    case RendererLossAnswer::OfferRetry:
      QTimer::singleShot(0, page_,
                         [page = page_, lost = page_->url()] { page->offer_retry(lost); });
      break;
  }
}

void WebWindow::mark_loads() {
  if (!timeline_on()) return;
  timeline_mark(label_ + " page made");
  const auto mark = [this](const char* what) {
    const QString address = page_->url().toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    timeline_mark(label_ + ' ' + what + ' ' + address.toStdString());
  };
  connect(page_, &QWebEnginePage::loadStarted, this, [mark] { mark("load started"); });
  connect(page_, &QWebEnginePage::loadFinished, this, [mark] { mark("load finished"); });
}

void WebWindow::apply_attributes(const ports::WindowSpec& spec) {
  setWindowTitle(QString::fromStdString(spec.title));
  Qt::WindowFlags flags = Qt::Window;
  if (!spec.decorations) flags |= Qt::FramelessWindowHint;
  if (spec.always_on_top) flags |= Qt::WindowStaysOnTopHint;
  // A tool window has no taskbar entry on X11 and Windows alike.
  if (spec.skip_taskbar) flags |= Qt::Tool;
  if (!spec.shadow) flags |= Qt::NoDropShadowWindowHint;
  setWindowFlags(flags);

  const QColor background(spec.background.r, spec.background.g, spec.background.b,
                          spec.background.a);
  if (spec.transparent) {
    setAttribute(Qt::WA_TranslucentBackground);
    page_->setBackgroundColor(Qt::transparent);
  } else {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);
    page_->setBackgroundColor(background);
  }
  const QSize size(spec.inner_size.width, spec.inner_size.height);
  if (spec.resizable) {
    resize(size);
    if (spec.min_inner_size) {
      setMinimumSize(spec.min_inner_size->width, spec.min_inner_size->height);
    }
  } else {
    setFixedSize(size);
  }
}

void WebWindow::install_scripts(const ports::WindowSpec& spec, const QString& api_script) {
  auto add = [this](const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page_->scripts().insert(script);
  };
  add(QStringLiteral("ardesia-page-api"), api_script);
  int index = 0;
  for (const auto& source : spec.init_scripts) {
    add(QStringLiteral("ardesia-init-%1").arg(index++), QString::fromStdString(source));
  }
}

void WebWindow::closeEvent(QCloseEvent* event) {
  if (events_ && events_({label_, ports::WindowEventKind::CloseRequested})) {
    event->ignore();
    return;
  }
  event->accept();
}

void WebWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // The window left full screen some other way (F11, the app): the page's
    // element leaves it too. Not when the page itself asked to leave: the
    // engine would carry that out late, after the page may have asked for
    // full screen again, and take the window out of it behind the page's back.
    const auto old_state = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if ((old_state & Qt::WindowFullScreen) && !isFullScreen() && page_full_screen_) {
      page_full_screen_ = false;
      page_->triggerAction(QWebEnginePage::ExitFullScreen);
    }
  }
  if (event->type() == QEvent::ActivationChange && events_) {
    events_({label_, isActiveWindow() ? ports::WindowEventKind::FocusGained
                                      : ports::WindowEventKind::FocusLost});
  }
  QWidget::changeEvent(event);
}

}  // namespace ardesia::qt
