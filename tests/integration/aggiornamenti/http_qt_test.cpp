#include "platform/qt/http_qt.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QTimer>
#include <random>

#include "https_test_server.h"
#include "wait_for.h"

namespace ardesia::qt {
namespace {

using ardesia::testing::HttpsTestServer;
using ardesia::testing::wait_for;

std::filesystem::path fresh_folder(const char* name) {
  const auto folder = std::filesystem::temp_directory_path() /
                      (std::string(name) + "-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  return folder;
}

unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

class QtHttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certs_ = new std::filesystem::path(fresh_folder("ardesia-http-certs"));
    server_ = new HttpsTestServer(*certs_);
    system_ = new QSslConfiguration(QSslConfiguration::defaultConfiguration());
    trusted_ = new QSslConfiguration(*system_);
    trusted_->addCaCertificates(QSslCertificate::fromData(server_->ca_pem()));
    add_routes(*server_);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete trusted_;
    QSslConfiguration::setDefaultConfiguration(*system_);
    delete system_;
    std::filesystem::remove_all(*certs_);
    delete certs_;
  }
  void SetUp() override { QSslConfiguration::setDefaultConfiguration(*trusted_); }
  void TearDown() override { std::filesystem::remove_all(parent_); }

  static void add_routes(HttpsTestServer& server) {
    server.route("/small", [](QTcpSocket& s) { HttpsTestServer::respond(s, 200, "small body"); });
    server.route("/accept", [&server](QTcpSocket& s) {
      HttpsTestServer::respond(s, 200, server.last_headers());
    });
    server.route("/missing", [](QTcpSocket& s) { HttpsTestServer::respond(s, 404, "gone"); });
    server.route("/server-error", [](QTcpSocket& s) { HttpsTestServer::respond(s, 500, "x"); });
    server.route("/to-https", [&server](QTcpSocket& s) {
      HttpsTestServer::respond(
          s, 302, "", "Location: " + QByteArray::fromStdString(server.url("/small")) + "\r\n");
    });
    // The plain twin would serve this, so only the client's refusal stops it.
    server.route("/to-http", [&server](QTcpSocket& s) {
      HttpsTestServer::respond(
          s, 302, "",
          "Location: " + QByteArray::fromStdString(server.plain_url("/small")) + "\r\n");
    });
    server.route("/announced-huge", [](QTcpSocket& s) {
      s.write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\nstart");
    });
    server.route("/unannounced-huge", [](QTcpSocket& s) {
      s.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'x'));
      s.disconnectFromHost();
    });
    server.route("/stall", [](QTcpSocket& s) {
      s.write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten..");
    });
    server.route("/installer",
                 [](QTcpSocket& s) { HttpsTestServer::respond(s, 200, installer_body()); });
  }
  static QByteArray installer_body() {
    QByteArray body(300'000, '\0');
    for (int i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7) % 256);
    return body;
  }

  ports::HttpRequest request(const std::string& path, std::uint64_t max_bytes = 1'000'000) const {
    return {server_->url(path), "application/octet-stream", max_bytes, 5'000, 15'000};
  }

  std::optional<std::string> get(const ports::HttpRequest& r) {
    bool answered = false;
    std::optional<std::string> result;
    http.get(r, [&](std::optional<std::string> body) {
      answered = true;
      result = std::move(body);
    });
    EXPECT_FALSE(answered) << "never answered inside the call";
    EXPECT_TRUE(wait_for([&] { return answered; })) << r.url;
    return result;
  }

  std::unique_ptr<ports::DownloadedFile> download(const ports::HttpRequest& r,
                                                  const std::string& name = "setup.bin") {
    bool answered = false;
    std::unique_ptr<ports::DownloadedFile> file;
    http.download(r, parent_, name, [&](std::unique_ptr<ports::DownloadedFile> f) {
      answered = true;
      file = std::move(f);
    });
    EXPECT_FALSE(answered) << "never answered inside the call";
    EXPECT_TRUE(wait_for([&] { return answered; })) << r.url;
    return file;
  }

  static inline std::filesystem::path* certs_ = nullptr;
  static inline HttpsTestServer* server_ = nullptr;
  static inline QSslConfiguration* system_ = nullptr;  // without the test CA
  static inline QSslConfiguration* trusted_ = nullptr;
  QtHttp http;
  std::filesystem::path parent_ = fresh_folder("ardesia-http-downloads");
};

TEST_F(QtHttpTest, GetsASmallBodyAndSendsTheAcceptHeader) {
  EXPECT_EQ(get(request("/small")), std::optional<std::string>("small body"));
  const auto headers = get(request("/accept"));
  ASSERT_TRUE(headers);
  EXPECT_NE(headers->find("accept: application/octet-stream"), std::string::npos) << *headers;
}

TEST_F(QtHttpTest, FollowsHttpsRedirectsOnly) {
  EXPECT_EQ(get(request("/to-https")), std::optional<std::string>("small body"));
  EXPECT_EQ(get(request("/to-http")), std::optional<std::string>());
}

TEST_F(QtHttpTest, EveryFailureEndsWithNothing) {
  const std::vector<std::pair<const char*, ports::HttpRequest>> failures = {
      {"404", request("/missing")},
      {"500", request("/server-error")},
      {"announced body over the cap", request("/announced-huge")},
      {"body over the cap without a length", request("/unannounced-huge", 1'000)},
      {"stalled",
       [&] {
         auto r = request("/stall");
         r.stall_timeout_ms = 300;
         return r;
       }()},
      {"too slow overall",
       [&] {
         auto r = request("/stall");
         r.total_timeout_ms = 300;
         return r;
       }()},
      {"plain http", {server_->plain_url("/small"), "", 1000, 5000, 5000}},
      {"not a url", {"::::", "", 1000, 1000, 1000}},
      {"nobody listening", {"https://localhost:1/small", "", 1000, 5000, 5000}},
  };
  for (const auto& [name, r] : failures) {
    EXPECT_EQ(get(r), std::optional<std::string>()) << name;
  }
}

TEST_F(QtHttpTest, UntrustedCertificateIsNeverAccepted) {
  QSslConfiguration::setDefaultConfiguration(*system_);
  EXPECT_EQ(get(request("/small")), std::optional<std::string>());
}

TEST_F(QtHttpTest, TrustsTheCertificatesNamedBySslCertFile) {
  QSslConfiguration::setDefaultConfiguration(*system_);
  qputenv("SSL_CERT_FILE", QByteArray::fromStdString((*certs_ / "ca.pem").string()));
  const auto body = get(request("/small"));
  qunsetenv("SSL_CERT_FILE");
  EXPECT_EQ(body, std::optional<std::string>("small body"));
}

TEST_F(QtHttpTest, DownloadLandsInAPrivateFolderAndIsRemovedWithItsOwner) {
  auto file = download(request("/installer"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path().filename(), "setup.bin");
  const auto folder = file->path().parent_path();
  EXPECT_EQ(folder.parent_path(), parent_);
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(file->path()), 0600u);
  QFile written(QString::fromStdString(file->path().string()));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), installer_body());
  file.reset();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::is_empty(parent_));
}

TEST_F(QtHttpTest, FailedDownloadLeavesNothingBehind) {
  const std::vector<std::tuple<const char*, ports::HttpRequest, std::string>> failures = {
      {"404", request("/missing"), "setup.bin"},
      {"redirect to http", request("/to-http"), "setup.bin"},
      {"over the cap", request("/installer", 100'000), "setup.bin"},
      {"stalled",
       [&] {
         auto r = request("/stall");
         r.stall_timeout_ms = 300;
         return r;
       }(),
       "setup.bin"},
      {"file name with a folder", request("/installer"), "../setup.bin"},
      {"empty file name", request("/installer"), ""},
  };
  for (const auto& [name, r, file_name] : failures) {
    EXPECT_FALSE(download(r, file_name)) << name;
    EXPECT_TRUE(std::filesystem::is_empty(parent_)) << name;
  }
}

}  // namespace
}  // namespace ardesia::qt
