#include "platform/qt/http_transfer_qt.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <memory>

namespace ardesia::qt {
namespace {

constexpr int kMaxRedirects = 5;

bool is_https(const QUrl& url) {
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// OpenSSL clients also trust the certificates in the file named by
// SSL_CERT_FILE; Qt's own loader does not read it, so it is added here.
QSslConfiguration tls_configuration() {
  auto configuration = QSslConfiguration::defaultConfiguration();
  const QString extra = qEnvironmentVariable("SSL_CERT_FILE");
  if (!extra.isEmpty()) configuration.addCaCertificates(QSslCertificate::fromPath(extra));
  return configuration;
}

int clamp_ms(std::int64_t ms) {
  return static_cast<int>(std::clamp<std::int64_t>(ms, 1, std::numeric_limits<int>::max()));
}

// The state of one transfer, shared by the reply's signal handlers.
struct Transfer {
  QNetworkReply* reply = nullptr;
  std::uint64_t max_bytes = 0;
  std::uint64_t received = 0;
  bool failed = false;
  bool finished = false;
  std::function<bool(const QByteArray&)> write;
  std::function<void(bool)> done;

  void fail() {
    if (failed) return;
    failed = true;
    if (!finished) reply->abort();  // leads to QNetworkReply::finished
  }

  // Hands what has arrived to the sink, keeping to the cap.
  void read_available() {
    // A reply that ended in an error is closed and has nothing to read.
    if (failed || !reply->isOpen()) return;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty()) return;
    received += static_cast<std::uint64_t>(chunk.size());
    if (received > max_bytes || !write(chunk)) fail();
  }

  bool succeeded() const {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return !failed && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299 &&
           is_https(reply->url());
  }

  void finish() {
    if (finished) return;
    finished = true;
    read_available();
    reply->deleteLater();
    done(succeeded());
  }
};

void watch(const std::shared_ptr<Transfer>& transfer, std::int64_t total_timeout_ms) {
  QNetworkReply* reply = transfer->reply;
  QObject::connect(reply, &QNetworkReply::redirected, reply, [transfer](const QUrl& target) {
    if (is_https(target)) {
      Q_EMIT transfer->reply->redirectAllowed();
    } else {
      transfer->fail();
    }
  });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [transfer] {
    // Refuse an announced oversize body before any of it arrives.
    const auto length = transfer->reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toULongLong() > transfer->max_bytes) transfer->fail();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply,
                   [transfer] { transfer->read_available(); });
  QObject::connect(reply, &QNetworkReply::finished, reply, [transfer] { transfer->finish(); });
  QTimer::singleShot(clamp_ms(total_timeout_ms), reply, [transfer] { transfer->fail(); });
}

}  // namespace

void run_transfer(QNetworkAccessManager& manager, const ports::HttpRequest& request,
                  std::function<bool(const QByteArray& chunk)> write,
                  std::function<void(bool ok)> done) {
  const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
  if (!is_https(url)) {
    QMetaObject::invokeMethod(
        &manager, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
    return;
  }
  QNetworkRequest network_request(url);
  network_request.setRawHeader("Accept", QByteArray::fromStdString(request.accept));
  network_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                               QNetworkRequest::UserVerifiedRedirectPolicy);
  network_request.setMaximumRedirectsAllowed(kMaxRedirects);
  network_request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                               QNetworkRequest::AlwaysNetwork);
  network_request.setTransferTimeout(clamp_ms(request.stall_timeout_ms));
  network_request.setSslConfiguration(tls_configuration());

  auto transfer = std::make_shared<Transfer>();
  transfer->max_bytes = request.max_bytes;
  transfer->write = std::move(write);
  transfer->done = std::move(done);
  transfer->reply = manager.get(network_request);
  watch(transfer, request.total_timeout_ms);
}

}  // namespace ardesia::qt
