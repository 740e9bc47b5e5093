#include "platform/qt/http_qt.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include "base/path_text.h"
#include "platform/qt/http_transfer_qt.h"

namespace ardesia::qt {
namespace {

// The folder and the file are removed together when this goes.
class QtDownloadedFile final : public ports::DownloadedFile {
 public:
  QtDownloadedFile(std::unique_ptr<QTemporaryDir> folder, std::filesystem::path file)
      : folder_(std::move(folder)), file_(std::move(file)) {}
  const std::filesystem::path& path() const override { return file_; }

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  std::filesystem::path file_;
};

// A download on its way: the private folder and the open file.
struct PendingDownload {
  std::unique_ptr<QTemporaryDir> folder;
  QFile file;
};

bool is_plain_file_name(const QString& name) {
  return !name.isEmpty() && QFileInfo(name).fileName() == name && name != QLatin1String(".") &&
         name != QLatin1String("..");
}

}  // namespace

QtHttp::QtHttp() : manager_(std::make_unique<QNetworkAccessManager>()) {}

QtHttp::~QtHttp() = default;

void QtHttp::get(const ports::HttpRequest& request, BodyDone done) {
  auto body = std::make_shared<QByteArray>();
  run_transfer(
      *manager_, request,
      [body](const QByteArray& chunk) {
        body->append(chunk);
        return true;
      },
      [body, done = std::move(done)](bool ok) {
        done(ok ? std::optional<std::string>(body->toStdString()) : std::nullopt);
      });
}

void QtHttp::download(const ports::HttpRequest& request, const std::filesystem::path& parent,
                      const std::string& file_name, FileDone done) {
  auto pending = std::make_shared<PendingDownload>();
  // QTemporaryDir makes the folder with mode 0700.
  pending->folder = std::make_unique<QTemporaryDir>(
      QString::fromStdString(utf8_from_path(parent / "ardesia-update-XXXXXX")));
  const QString name = QString::fromStdString(file_name);
  const bool ready = pending->folder->isValid() && is_plain_file_name(name) && [&] {
    pending->file.setFileName(pending->folder->filePath(name));
    return pending->file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }();
  // An unusable folder still goes through the transfer's failure path, so
  // `done` is never called inside this call.
  auto write = [pending, ready](const QByteArray& chunk) {
    return ready && pending->file.write(chunk) == chunk.size();
  };
  run_transfer(*manager_, ready ? request : ports::HttpRequest{}, std::move(write),
               [pending, done = std::move(done)](bool ok) {
                 ok = ok && pending->file.flush();
                 pending->file.close();
                 if (!ok) {
                   pending->folder.reset();  // removes the partial file with its folder
                   return done(nullptr);
                 }
                 done(std::make_unique<QtDownloadedFile>(
                     std::move(pending->folder),
                     path_from_utf8(pending->file.fileName().toStdString())));
               });
}

}  // namespace ardesia::qt
