#include "platform/qt/downloads_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "base/download_names.h"
#include "notifiche/download_notices.h"

namespace ardesia::qt {
namespace {

constexpr std::size_t kShownNoticesKept = 20;

// The window whose page asked for the download, if it has one.
QWidget* window_of(const QWebEngineDownloadRequest& download) {
  if (download.page() == nullptr) return nullptr;
  if (auto* view = QWebEngineView::forPage(download.page())) return view->window();
  return nullptr;
}

QString progress_title(const QString& base, const QString& name,
                       const QWebEngineDownloadRequest& download) {
  return QString::fromStdString(notifiche::download_progress_title(
      base.toStdString(), name.toStdString(), download.receivedBytes(), download.totalBytes()));
}

bool writable_folder(const QString& folder) {
  return !folder.isEmpty() && QDir().mkpath(folder) && QFileInfo(folder).isWritable();
}

}  // namespace

QtDownloads::QtDownloads(QWebEngineProfile& profile, ports::Notifications& notifications,
                         ports::Opener& opener, std::string app_id)
    : notifications_(notifications), opener_(opener), app_id_(std::move(app_id)) {
  connect(&profile, &QWebEngineProfile::downloadRequested, this,
          [this](QWebEngineDownloadRequest* download) { start(download); });
}

QtDownloads::~QtDownloads() = default;

void QtDownloads::start(QWebEngineDownloadRequest* download) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  const std::string shown_folder = QDir::toNativeSeparators(folder).toStdString();
  const std::string wanted = download_file_name(download->suggestedFileName().toStdString());
  const QDir dir(folder);
  const std::string name =
      writable_folder(folder)
          ? unique_file_name(wanted,
                             [&](const std::string& candidate) {
                               const QString path = dir.filePath(QString::fromStdString(candidate));
                               return QFileInfo::exists(path) || in_flight_.contains(path);
                             })
          : std::string();
  if (name.empty()) {
    // No folder to write to, or no free name left in it.
    download->cancel();
    tell(notifiche::download_refused_toast(app_id_, wanted, shown_folder), {});
    return;
  }
  const QString file_name = QString::fromStdString(name);
  const QString path = dir.filePath(file_name);
  in_flight_.insert(path);
  download->setDownloadDirectory(folder);
  download->setDownloadFileName(file_name);

  QPointer<QWidget> window = window_of(*download);
  const QString base_title = window ? window->windowTitle() : QString();
  connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
          [download, window, base_title, file_name] {
            if (window) window->setWindowTitle(progress_title(base_title, file_name, *download));
          });
  // A download that broke off waits to be resumed, which no one here asks
  // for: it ends there, as failed.
  connect(download, &QWebEngineDownloadRequest::stateChanged, this,
          [download](QWebEngineDownloadRequest::DownloadState state) {
            if (state == QWebEngineDownloadRequest::DownloadInterrupted) download->cancel();
          });
  connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
          [this, download, window, base_title, path] {
            if (window) window->setWindowTitle(base_title);
            finish(download, path);
          });
  download->accept();
}

void QtDownloads::finish(QWebEngineDownloadRequest* download, const QString& path) {
  in_flight_.remove(path);
  const QFileInfo file(path);
  if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
    tell(notifiche::download_saved_toast(app_id_, file.fileName().toStdString(),
                                         file.dir().dirName().toStdString()),
         file.absolutePath());
  } else {
    tell(notifiche::download_failed_toast(app_id_, file.fileName().toStdString()), {});
  }
}

void QtDownloads::tell(const ports::Toast& toast, const QString& folder_to_open) {
  ports::ToastActivation on_activated = [](const std::string&) {};
  if (!folder_to_open.isEmpty()) {
    const std::string url =
        QUrl::fromLocalFile(folder_to_open).toString(QUrl::FullyEncoded).toStdString();
    // A click may come on any thread; the folder opens on the UI thread.
    on_activated = [this, url](const std::string&) {
      QMetaObject::invokeMethod(
          this, [this, url] { opener_.open_url(url); }, Qt::QueuedConnection);
    };
  }
  auto shown = notifications_.show_toast(toast, std::move(on_activated));
  if (!shown) {
    notifications_.show_plain(toast.title, toast.body);
    return;
  }
  shown_.push_back(std::move(shown));
  if (shown_.size() > kShownNoticesKept) shown_.pop_front();
}

}  // namespace ardesia::qt
