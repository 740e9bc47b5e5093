#include "https_test_server.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>
#include <cstdlib>
#include <stdexcept>

namespace ardesia::testing {
namespace {

QByteArray read_all(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.string());
  return file.readAll();
}

}  // namespace

HttpsTestServer::HttpsTestServer(const std::filesystem::path& cert_dir) {
  const std::string command = std::string(MAKE_CERTS) + " '" + cert_dir.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("make_certs failed");
  ca_pem_ = read_all(cert_dir / "ca.pem");
  auto config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(QSslCertificate(read_all(cert_dir / "server.pem")));
  config.setPrivateKey(QSslKey(read_all(cert_dir / "server.key"), QSsl::Rsa));
  server_.setSslConfiguration(config);
  QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
    while (auto* socket = server_.nextPendingConnection()) serve(socket);
  });
  QObject::connect(&plain_server_, &QTcpServer::pendingConnectionAvailable, &plain_server_, [this] {
    while (auto* socket = plain_server_.nextPendingConnection()) serve(socket);
  });
  if (!server_.listen(QHostAddress::LocalHost) || !plain_server_.listen(QHostAddress::LocalHost)) {
    throw std::runtime_error("cannot listen");
  }
}

HttpsTestServer::~HttpsTestServer() {
  server_.close();
  plain_server_.close();
}

std::string HttpsTestServer::url(const std::string& path) const {
  return "https://localhost:" + std::to_string(server_.serverPort()) + path;
}

std::string HttpsTestServer::plain_url(const std::string& path) const {
  return "http://localhost:" + std::to_string(plain_server_.serverPort()) + path;
}

void HttpsTestServer::respond(QTcpSocket& socket, int status, const QByteArray& body,
                              const QByteArray& extra_headers) {
  socket.write("HTTP/1.1 " + QByteArray::number(status) +
               " X\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra_headers +
               "Connection: close\r\n\r\n" + body);
  socket.disconnectFromHost();
}

void HttpsTestServer::serve(QTcpSocket* socket) {
  auto request = std::make_shared<QByteArray>();
  QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
    request->append(socket->readAll());
    const auto end = request->indexOf("\r\n\r\n");
    if (end < 0) return;
    const auto first_line_end = request->indexOf("\r\n");
    last_headers_ = request->mid(first_line_end + 2, end - first_line_end - 2).toLower();
    const auto path = request->split(' ').value(1).toStdString();
    request->clear();
    const auto route = routes_.find(path);
    if (route == routes_.end()) return respond(*socket, 404, "no route");
    route->second(*socket);
  });
}

}  // namespace ardesia::testing
