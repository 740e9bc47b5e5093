#pragma once

#include <QPointer>
#include <QWebEnginePage>
#include <QWidget>
#include <functional>
#include <string>

class QWebEngineNewWindowRequest;

namespace ardesia::qt {

// Asked before a top-level navigation leaves the app's windows; true keeps it
// inside (the navigation policy of the window that opened it).
using NavigationPolicy = std::function<bool(const std::string& url)>;

// A page's request for a new window (window.open, a middle or Ctrl click, a
// link or form with target=_blank). One with an address goes through the
// policy at once: inside it loads in `home`, outside the policy hands it to
// the desktop's browser. One with no address gets a real blank window, whose
// page the opener may write to or send somewhere later.
void open_new_window(QWebEngineNewWindowRequest& request, const NavigationPolicy& policy,
                     QWebEnginePage& home, QWidget& owner);

// The page of a blank window: it stays blank or written by its opener; the
// first navigation away goes through the policy and the window closes.
class BlankPage final : public QWebEnginePage {
 public:
  BlankPage(QWebEngineProfile* profile, NavigationPolicy policy, QWebEnginePage& home,
            QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  NavigationPolicy policy_;
  QPointer<QWebEnginePage> home_;
};

}  // namespace ardesia::qt
