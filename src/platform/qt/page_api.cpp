#include "platform/qt/page_api.h"

#include <QFile>
#include <QWebEngineHistory>
#include <QWebEnginePage>

#include "base/page_api_script.h"

namespace ardesia::qt {

PageApi::PageApi(std::string label, QWebEnginePage* page, PageApiSinks sinks,
                 std::function<void()> start_drag, QObject* parent)
    : QObject(parent),
      label_(std::move(label)),
      page_(page),
      sinks_(std::move(sinks)),
      start_drag_(std::move(start_drag)) {}

std::string committed_url(QWebEnginePage& page) {
  // For a new load the history's current index stays on the last committed
  // entry until the load commits.
  const QWebEngineHistoryItem item = page.history()->currentItem();
  if (!item.isValid()) return {};
  return item.url().toString(QUrl::FullyEncoded).toStdString();
}

QString PageApi::invoke(const QString& command, const QString& args_json) {
  if (!sinks_.commands) return {};
  const std::string url = committed_url(*page_);
  return QString::fromStdString(
      sinks_.commands(label_, url, command.toStdString(), args_json.toStdString()));
}

void PageApi::startDrag() {
  // No command, but a window that moves: only for a page the window admits.
  if (!start_drag_ || !sinks_.admitted || !sinks_.admitted(label_, committed_url(*page_))) return;
  start_drag_();
}

namespace {

std::string resource_text(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

}  // namespace

QString page_api_script(const std::string& site_origin) {
  // qwebchannel.js may end without a semicolon.
  const std::string script =
      resource_text(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + "\n;" +
      ardesia::page_api_script(resource_text(QStringLiteral(":/avvio/page_api.js")),
                               PageApiTransport::QtWebChannel, site_origin);
  return QString::fromStdString(script);
}

}  // namespace ardesia::qt
