#pragma once

#include <QByteArray>
#include <QSslServer>
#include <QTcpServer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QTcpSocket;

namespace ardesia::testing {

// A local HTTPS server with a certificate from a throw-away test CA, and a
// plain-http twin serving the same paths. Each path has a handler that writes
// the raw response (or leaves the socket hanging).
class HttpsTestServer {
 public:
  using Handler = std::function<void(QTcpSocket& socket)>;

  // Makes the CA and the server certificate in `cert_dir` with the site's script.
  explicit HttpsTestServer(const std::filesystem::path& cert_dir);
  ~HttpsTestServer();

  void route(const std::string& path, Handler handler) { routes_[path] = std::move(handler); }
  std::string url(const std::string& path) const;
  std::string plain_url(const std::string& path) const;
  // The CA certificate (PEM) the client must trust.
  QByteArray ca_pem() const { return ca_pem_; }
  // Header lines of the last request, lower-cased names ("accept: ...").
  QByteArray last_headers() const { return last_headers_; }

  static void respond(QTcpSocket& socket, int status, const QByteArray& body,
                      const QByteArray& extra_headers = {});

 private:
  void serve(QTcpSocket* socket);

  QSslServer server_;
  QTcpServer plain_server_;
  QByteArray ca_pem_;
  QByteArray last_headers_;
  std::map<std::string, Handler> routes_;
};

}  // namespace ardesia::testing
