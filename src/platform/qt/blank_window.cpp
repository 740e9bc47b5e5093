#include "platform/qt/blank_window.h"

#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

namespace ardesia::qt {
namespace {

// What a blank window is opened with when the page asks for no size.
constexpr QSize kBlankWindowSize(900, 700);

bool is_blank(const QUrl& url) {
  return url.isEmpty() || url.toString(QUrl::RemoveFragment) == QStringLiteral("about:blank");
}

void follow_policy(const QUrl& url, const NavigationPolicy& policy, QWebEnginePage* home) {
  if (policy(url.toString(QUrl::FullyEncoded).toStdString()) && home != nullptr) home->load(url);
}

// A top-level window of its own (a child of the opener's window only so that
// it goes with it), deleted when closed.
QWidget* make_blank_window(QWebEngineNewWindowRequest& request, const NavigationPolicy& policy,
                           QWebEnginePage& home, QWidget& owner) {
  auto* window = new QWidget(&owner, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* view = new QWebEngineView(window);
  auto* page = new BlankPage(home.profile(), policy, home, view);
  view->setPage(page);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  window->setWindowTitle(owner.windowTitle());
  QObject::connect(page, &QWebEnginePage::titleChanged, window, [window](const QString& title) {
    if (!title.isEmpty()) window->setWindowTitle(title);
  });
  QObject::connect(page, &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
  QObject::connect(
      page, &QWebEnginePage::newWindowRequested, window,
      [policy, home = QPointer<QWebEnginePage>(&home), window](QWebEngineNewWindowRequest& inner) {
        if (home) open_new_window(inner, policy, *home, *window);
      });
  const QRect asked = request.requestedGeometry();
  window->resize(asked.isValid() && !asked.isEmpty() ? asked.size() : kBlankWindowSize);
  request.openIn(page);
  return window;
}

}  // namespace

void open_new_window(QWebEngineNewWindowRequest& request, const NavigationPolicy& policy,
                     QWebEnginePage& home, QWidget& owner) {
  if (!policy) return;  // a window without a policy opens nothing
  const QUrl url = request.requestedUrl();
  if (!is_blank(url)) {
    follow_policy(url, policy, &home);
    return;
  }
  make_blank_window(request, policy, home, owner)->show();
}

BlankPage::BlankPage(QWebEngineProfile* profile, NavigationPolicy policy, QWebEnginePage& home,
                     QObject* parent)
    : QWebEnginePage(profile, parent), policy_(std::move(policy)), home_(&home) {}

bool BlankPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool is_main_frame) {
  if (!is_main_frame || is_blank(url)) return true;
  follow_policy(url, policy_, home_.data());
  // The window has done its job; it goes once this request has been answered.
  if (auto* view = qobject_cast<QWidget*>(parent())) {
    QTimer::singleShot(0, view->window(), &QWidget::close);
  }
  return false;
}

}  // namespace ardesia::qt
