#include "platform/qt/page_api.h"

#include <QFile>
#include <QWebEngineHistory>
#include <QWebEnginePage>

namespace ardesia::qt {

PageApi::PageApi(std::string label, QWebEnginePage* page, CommandSink sink,
                 std::function<void()> start_drag, QObject* parent)
    : QObject(parent),
      label_(std::move(label)),
      page_(page),
      sink_(std::move(sink)),
      start_drag_(std::move(start_drag)) {}

std::string committed_url(QWebEnginePage& page) {
  // For a new load the history's current index stays on the last committed
  // entry until the load commits.
  const QWebEngineHistoryItem item = page.history()->currentItem();
  if (!item.isValid()) return {};
  return item.url().toString(QUrl::FullyEncoded).toStdString();
}

QString PageApi::invoke(const QString& command, const QString& args_json) {
  const std::string url = committed_url(*page_);
  return QString::fromStdString(
      sink_(label_, url, command.toStdString(), args_json.toStdString()));
}

void PageApi::startDrag() {
  if (start_drag_) start_drag_();
}

QString page_api_script(const std::string& site_origin) {
  QFile channel_js(":/qtwebchannel/qwebchannel.js");
  channel_js.open(QIODevice::ReadOnly);
  QString script = QString::fromUtf8(channel_js.readAll());
  // The origin is build configuration; JSON-quote it all the same.
  QString origin = QString::fromStdString(site_origin);
  origin.replace('\\', "\\\\").replace('"', "\\\"");
  script += QStringLiteral(R"JS(
;(function () {
  if (window.__arShell) return;
  var api = null, waiting = [], listeners = {};
  function whenReady(fn) { if (api) fn(); else waiting.push(fn); }
  if (window.qt && qt.webChannelTransport) {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      api = channel.objects.arShell;
      var queued = waiting; waiting = [];
      queued.forEach(function (fn) { fn(); });
    });
  }
  function invoke(command, args) {
    var text;
    try { text = JSON.stringify(args === undefined || args === null ? {} : args); }
    catch (e) { return Promise.reject(e); }
    return new Promise(function (resolve, reject) {
      whenReady(function () {
        api.invoke(String(command), text, function (reply) {
          var answer = JSON.parse(reply);
          if (answer.ok) resolve(answer.value); else reject(new Error(answer.error));
        });
      });
    });
  }
  function listen(name, handler) {
    (listeners[name] = listeners[name] || []).push(handler);
    return function () {
      listeners[name] = (listeners[name] || []).filter(function (h) { return h !== handler; });
    };
  }
  function deliver(name, payload) {
    (listeners[name] || []).slice().forEach(function (h) { try { h(payload); } catch (e) {} });
  }
  Object.defineProperty(window, '__arShell', {
    value: Object.freeze({ invoke: invoke, listen: listen, __deliver: deliver }),
    writable: false, configurable: false
  });
  window.__arSiteOrigin = "%1";
  document.addEventListener('mousedown', function (event) {
    if (event.button !== 0 || !event.target || !event.target.closest) return;
    if (event.target.closest('button, input, select, textarea, a')) return;
    if (!event.target.closest('[data-ar-drag-region]')) return;
    event.preventDefault();
    whenReady(function () { api.startDrag(); });
  }, true);
})();
)JS")
                .arg(origin);
  return script;
}

}  // namespace ardesia::qt
