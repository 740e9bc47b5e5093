#include "platform/qt/qt_windows.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWebEngineProfile>
#include <cmath>

#include "notifiche/page_notices.h"
#include "platform/qt/window_positions.h"

namespace ardesia::qt {
namespace {

ports::Rect physical(const QRect& logical, double ratio) {
  return {static_cast<int>(std::lround(logical.x() * ratio)),
          static_cast<int>(std::lround(logical.y() * ratio)),
          static_cast<int>(std::lround(logical.width() * ratio)),
          static_cast<int>(std::lround(logical.height() * ratio))};
}

ports::Monitor monitor_from(const QScreen& screen) {
  const double ratio = screen.devicePixelRatio();
  return {physical(screen.geometry(), ratio), physical(screen.availableGeometry(), ratio), ratio};
}

}  // namespace

QtWindows::QtWindows(QWebEngineProfile* profile, std::string app_scheme, std::string app_host,
                     std::string site_origin, WindowStateStore* state_store,
                     ports::Notifications* notifications, std::string app_id)
    : profile_(profile),
      app_scheme_(std::move(app_scheme)),
      app_host_(std::move(app_host)),
      api_script_(page_api_script(site_origin)),
      state_store_(state_store),
      notifications_(notifications),
      app_id_(std::move(app_id)) {}

void QtWindows::tell_page_reloaded() {
  if (notifications_ == nullptr) return;
  reload_notice_ = notifications_->show_toast(notifiche::page_reloaded_toast(app_id_),
                                              [](const std::string&) {});
}

template <typename Result>
Result QtWindows::on_ui(std::function<Result()> work) const {
  if (QThread::currentThread() == thread()) return work();
  Result result{};
  QMetaObject::invokeMethod(
      const_cast<QtWindows*>(this), [&] { result = work(); }, Qt::BlockingQueuedConnection);
  return result;
}

WebWindow* QtWindows::window(const std::string& label) const {
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.data();
}

bool QtWindows::with_window(const std::string& label, const std::function<void(WebWindow&)>& work) {
  return on_ui<bool>([&] {
    WebWindow* found = window(label);
    if (found == nullptr) return false;
    work(*found);
    return true;
  });
}

bool QtWindows::handle_event(const ports::WindowEvent& event) {
  const bool cancel = events_ && events_(event);
  if (event.kind == ports::WindowEventKind::CloseRequested && !cancel) {
    // Closing a window that the application lets go destroys it (that window,
    // not one made under the same label in the meantime).
    QTimer::singleShot(0, this,
                       [this, label = event.label, closing = QPointer(window(event.label))] {
                         if (closing && window(label) == closing) destroy(label);
                       });
  }
  return cancel;
}

bool QtWindows::create(const ports::WindowSpec& spec) {
  return on_ui<bool>([&] {
    if (window(spec.label) != nullptr) return false;
    const QUrl url =
        spec.local ? QUrl(QString::fromStdString(app_scheme_ + "://" + app_host_ + "/" + spec.url))
                   : QUrl(QString::fromStdString(spec.url));
    auto* created = new WebWindow(
        spec, url, profile_, api_script_, page_api_,
        [this](const ports::WindowEvent& event) { return handle_event(event); },
        [this] { tell_page_reloaded(); });
    windows_[spec.label] = created;
    const QString label = QString::fromStdString(spec.label);
    const bool show_now = state_store_->restore(label, *created);
    if (spec.visible || (spec.restore_visibility && show_now)) {
      created->show();
      created->raise();
      created->activateWindow();
    }
    return true;
  });
}

QtWindows::~QtWindows() {
  // The windows are top-level and owned here. Their pages must go before the
  // profile they run in (the application object owns it), and nothing they
  // report on the way may reach the application, which is gone by now.
  events_ = nullptr;
  page_api_ = {};
  for (auto& [label, window] : windows_) delete window.data();
}

bool QtWindows::exists(const std::string& label) const {
  return on_ui<bool>([&] { return window(label) != nullptr; });
}

bool QtWindows::destroy(const std::string& label) {
  return on_ui<bool>([&] {
    auto it = windows_.find(label);
    if (it == windows_.end()) return false;
    QPointer<WebWindow> doomed = it->second;
    windows_.erase(it);
    minimised_on_wayland_.erase(label);
    if (doomed) {
      doomed->hide();
      doomed->deleteLater();
    }
    if (events_) events_({label, ports::WindowEventKind::Destroyed});
    return true;
  });
}

bool QtWindows::show(const std::string& label) {
  return with_window(label, [](WebWindow& w) { w.show(); });
}

bool QtWindows::hide(const std::string& label) {
  return with_window(label, [](WebWindow& w) { w.hide(); });
}

bool QtWindows::focus(const std::string& label) {
  return with_window(label, [](WebWindow& w) {
    w.raise();
    w.activateWindow();
  });
}

bool QtWindows::unminimize(const std::string& label) {
  return with_window(label, [&](WebWindow& w) {
    if (minimised_on_wayland_.erase(label) != 0 && !w.isActiveWindow()) {
      // A Wayland client cannot undo a minimise: the window is mapped anew,
      // which the compositor shows. Active, the member already brought it back.
      w.hide();
      w.show();
      return;
    }
    if (w.isMinimized()) w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
  });
}

bool QtWindows::minimize(const std::string& label) {
  return with_window(label, [&](WebWindow& w) {
    w.showMinimized();
    // Qt forgets the state at once there (the compositor never confirms it).
    if (compositor_places_windows()) {
      minimised_on_wayland_.insert(label);
    }
  });
}

bool QtWindows::bring_to_foreground(const std::string& label) {
  return with_window(label, [](WebWindow& w) {
    w.raise();
    w.activateWindow();
  });
}

std::optional<bool> QtWindows::is_visible(const std::string& label) const {
  return on_ui<std::optional<bool>>([&]() -> std::optional<bool> {
    if (auto* w = window(label)) return w->isVisible();
    return std::nullopt;
  });
}

std::optional<bool> QtWindows::is_focused(const std::string& label) const {
  return on_ui<std::optional<bool>>([&]() -> std::optional<bool> {
    if (auto* w = window(label)) return w->isActiveWindow();
    return std::nullopt;
  });
}

std::optional<bool> QtWindows::is_fullscreen(const std::string& label) const {
  return on_ui<std::optional<bool>>([&]() -> std::optional<bool> {
    if (auto* w = window(label)) return w->isFullScreen();
    return std::nullopt;
  });
}

bool QtWindows::set_fullscreen(const std::string& label, bool on) {
  return with_window(label, [on](WebWindow& w) {
    w.setWindowState(on ? (w.windowState() | Qt::WindowFullScreen)
                        : (w.windowState() & ~Qt::WindowFullScreen));
  });
}

std::optional<ports::Rect> QtWindows::outer_rect(const std::string& label) const {
  return on_ui<std::optional<ports::Rect>>([&]() -> std::optional<ports::Rect> {
    auto* w = window(label);
    if (w == nullptr || compositor_places_windows()) return std::nullopt;
    return physical(w->frameGeometry(), w->devicePixelRatioF());
  });
}

bool QtWindows::set_outer_position(const std::string& label, ports::Point point) {
  if (compositor_places_windows()) return false;
  return with_window(label, [point](WebWindow& w) {
    const double ratio = w.devicePixelRatioF();
    w.move(static_cast<int>(std::lround(point.x / ratio)),
           static_cast<int>(std::lround(point.y / ratio)));
  });
}

bool QtWindows::set_inner_size_logical(const std::string& label, ports::Size size) {
  return with_window(label, [size](WebWindow& w) {
    if (w.minimumSize() == w.maximumSize()) {
      w.setFixedSize(size.width, size.height);
    } else {
      w.resize(size.width, size.height);
    }
  });
}

bool QtWindows::request_attention(const std::string& label) {
  return with_window(label, [](WebWindow& w) { QApplication::alert(&w); });
}

std::optional<std::int64_t> QtWindows::native_handle(const std::string& label) const {
  return on_ui<std::optional<std::int64_t>>([&]() -> std::optional<std::int64_t> {
    WebWindow* found = window(label);
    if (found == nullptr) return std::nullopt;
    return static_cast<std::int64_t>(found->winId());
  });
}

bool QtWindows::eval(const std::string& label, const std::string& script) {
  return with_window(
      label, [&script](WebWindow& w) { w.page()->runJavaScript(QString::fromStdString(script)); });
}

bool QtWindows::navigate(const std::string& label, const std::string& url) {
  return with_window(label,
                     [&url](WebWindow& w) { w.page()->load(QUrl(QString::fromStdString(url))); });
}

bool QtWindows::emit(const std::string& label, const std::string& event,
                     const std::string& payload_json) {
  // The payload is JSON produced by the application; the event name is
  // quoted as a JSON string.
  const std::string name = QJsonDocument(QJsonArray{QString::fromStdString(event)})
                               .toJson(QJsonDocument::Compact)
                               .toStdString();
  const std::string script = "window.__arShell && window.__arShell.__deliver(" +
                             name.substr(1, name.size() - 2) + "," + payload_json + ")";
  return eval(label, script);
}

std::vector<ports::Monitor> QtWindows::monitors() const {
  return on_ui<std::vector<ports::Monitor>>([] {
    std::vector<ports::Monitor> list;
    for (const QScreen* screen : QGuiApplication::screens()) list.push_back(monitor_from(*screen));
    return list;
  });
}

std::optional<ports::Monitor> QtWindows::monitor_at(double x, double y) const {
  return on_ui<std::optional<ports::Monitor>>([x, y]() -> std::optional<ports::Monitor> {
    for (const QScreen* screen : QGuiApplication::screens()) {
      const auto monitor = monitor_from(*screen);
      const auto& b = monitor.bounds;
      if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return monitor;
    }
    return std::nullopt;
  });
}

std::optional<ports::Monitor> QtWindows::primary() const {
  return on_ui<std::optional<ports::Monitor>>([]() -> std::optional<ports::Monitor> {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return monitor_from(*screen);
    return std::nullopt;
  });
}

std::optional<ports::Monitor> QtWindows::monitor_of(const std::string& label) const {
  return on_ui<std::optional<ports::Monitor>>([&]() -> std::optional<ports::Monitor> {
    auto* w = window(label);
    if (w == nullptr || w->screen() == nullptr) return std::nullopt;
    return monitor_from(*w->screen());
  });
}

void QtWindows::save_window_state() {
  for (const auto& [label, w] : windows_) {
    if (w) state_store_->record(QString::fromStdString(label), *w);
  }
  state_store_->save();
}

}  // namespace ardesia::qt
