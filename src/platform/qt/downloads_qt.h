#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <deque>
#include <memory>
#include <string>

#include "ports/notifications.h"
#include "ports/opener.h"

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace ardesia::qt {

// The downloads the pages start: saved in the member's download folder (the
// XDG one on Linux) under a name no file there has yet, with their progress
// in the title of the window that asked, and a notice at the end; the notice
// of a saved file opens its folder.
class QtDownloads final : public QObject {
 public:
  QtDownloads(QWebEngineProfile& profile, ports::Notifications& notifications,
              ports::Opener& opener, std::string app_id);
  ~QtDownloads() override;

 private:
  void start(QWebEngineDownloadRequest* download);
  void finish(QWebEngineDownloadRequest* download, const QString& path);
  void tell(const ports::Toast& toast, const QString& folder_to_open);

  ports::Notifications& notifications_;
  ports::Opener& opener_;
  std::string app_id_;
  // Paths being written: two downloads of one name get two files.
  QSet<QString> in_flight_;
  // The notices on screen keep their click handlers; the oldest go first.
  std::deque<std::unique_ptr<ports::ShownToast>> shown_;
};

}  // namespace ardesia::qt
