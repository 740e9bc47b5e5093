#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "ports/windows.h"

class QWebEnginePage;

namespace ardesia::qt {

// Answers one page call; the URL is the page's committed URL at the moment of
// the call.
using CommandSink = ports::CommandSink;

// Whether the window `label` admits the page at `url` to its page API at all;
// what a page sends that is no command (a drag press) is judged by it.
using PageAdmission = std::function<bool(const std::string& label, const std::string& url)>;

// The application's side of every page API.
struct PageApiSinks {
  CommandSink commands;
  PageAdmission admitted;
};

// The URL of the document the page shows: its last committed history entry.
// The page's url() already names the destination of a load the app started
// while the old document still runs.
std::string committed_url(QWebEnginePage& page);

// The object each page reaches through the web channel. Each of its methods
// judges its caller by the committed URL of the top document as it is when the
// call arrives, so a page that navigated to another origin is judged by where
// it is now.
class PageApi final : public QObject {
  Q_OBJECT
 public:
  PageApi(std::string label, QWebEnginePage* page, PageApiSinks sinks,
          std::function<void()> start_drag, QObject* parent);

  Q_INVOKABLE QString invoke(const QString& command, const QString& args_json);
  Q_INVOKABLE void startDrag();

 private:
  std::string label_;
  QWebEnginePage* page_;
  PageApiSinks sinks_;
  std::function<void()> start_drag_;
};

// Script run first in every page: the shared page API (avvio/page_api.js) on
// this shell's web channel, after Qt's own qwebchannel.js.
QString page_api_script(const std::string& site_origin);

}  // namespace ardesia::qt
