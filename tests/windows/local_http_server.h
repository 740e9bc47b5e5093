#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ardesia::testing {

// tests/windows/http_test_server.py on 127.0.0.1, a port of its own, started
// as a Unix process from under Wine and told to quit when this goes (it also
// stops by itself after a while). Wine-only: it runs Debian's python3.
class LocalHttpServer {
 public:
  enum class Kind { Plain, UntrustedTls };
  explicit LocalHttpServer(Kind kind = Kind::Plain);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool started() const { return port_ != 0; }
  // "http://127.0.0.1:PORT" + path (or https for the TLS one).
  std::string url(const std::string& path) const;
  // How many requests the routes have had (this one's own not counted); for
  // the TLS server, how many connections were made to it.
  std::optional<int> requests_seen() const;

 private:
  Kind kind_;
  std::filesystem::path port_file_;
  int port_ = 0;
  int control_port_ = 0;  // plain HTTP, for /count and /quit
};

}  // namespace ardesia::testing
