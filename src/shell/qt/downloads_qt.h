#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <deque>
#include <memory>
#include <string>

#include "shell/notifications.h"
#include "shell/opener.h"

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace ardesia::qt {

// The downloads the pages start: saved in the member's download folder (the
// XDG one on Linux) under a name no file there has yet, with their progress
// in the title of the window that asked, and a notice at the end; the notice
// of a saved file opens its folder.
class QtDownloads final : public QObject {
 public:
  QtDownloads(QWebEngineProfile& profile, shell::Notifications& notifications,
              shell::Opener& opener, std::string app_id);
  ~QtDownloads() override;

 private:
  void start(QWebEngineDownloadRequest* download);
  void finish(QWebEngineDownloadRequest* download, const QString& path);
  void tell(const shell::Toast& toast, const QString& folder_to_open);

  shell::Notifications& notifications_;
  shell::Opener& opener_;
  std::string app_id_;
  // Paths being written: two downloads of one name get two files.
  QSet<QString> in_flight_;
  // The notices on screen keep their click handlers; the oldest go first.
  std::deque<std::unique_ptr<shell::ShownToast>> shown_;
};

}  // namespace ardesia::qt
