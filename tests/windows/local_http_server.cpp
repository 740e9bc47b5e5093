#include "local_http_server.h"

#include <windows.h>

#include <winhttp.h>

#include <fstream>
#include <memory>
#include <random>
#include <string_view>
#include <type_traits>

#include "platform/windows/win_handles.h"

namespace ardesia::testing {
namespace {

struct InternetDeleter {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using UniqueInternet = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetDeleter>;

// A plain GET of the test server's own, apart from the code under test.
std::optional<std::string> plain_get(int port, const wchar_t* path) {
  const UniqueInternet session(WinHttpOpen(L"test", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return std::nullopt;
  WinHttpSetTimeouts(session.get(), 5000, 5000, 5000, 5000);
  const UniqueInternet connection(
      WinHttpConnect(session.get(), L"127.0.0.1", static_cast<INTERNET_PORT>(port), 0));
  if (!connection) return std::nullopt;
  const UniqueInternet request(WinHttpOpenRequest(connection.get(), L"GET", path, nullptr,
                                                  WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                  0));
  if (!request ||
      !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return std::nullopt;
  }
  std::string body;
  char buffer[4096];
  DWORD read = 0;
  while (WinHttpReadData(request.get(), buffer, sizeof buffer, &read) && read > 0) {
    body.append(buffer, read);
  }
  return body;
}

std::wstring unique_token() {
  std::random_device random;
  return std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(random());
}

}  // namespace

LocalHttpServer::LocalHttpServer(Kind kind) : kind_(kind) {
  // The server is a Unix process: it reads Unix paths. /tmp is Z:\tmp here.
  const std::wstring name = L"ardesia-http-test-" + unique_token() + L".port";
  port_file_ = std::filesystem::path(L"Z:\\tmp") / name;
  std::wstring command = L"Z:\\usr\\bin\\python3 \"" ARDESIA_HTTP_TEST_SERVER L"\" /tmp/" + name;
  if (kind == Kind::UntrustedTls) command += L" --tls";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return;
  }
  const platform::UniqueHandle process_handle(process.hProcess);
  const platform::UniqueHandle thread_handle(process.hThread);
  // Starting python (and openssl, for TLS) takes a moment: a bounded wait.
  for (int attempt = 0; attempt < 1000 && port_ == 0; ++attempt) {
    std::ifstream in(port_file_);
    if (!(in >> port_ >> control_port_)) {
      port_ = 0;
      Sleep(20);
    }
  }
}

LocalHttpServer::~LocalHttpServer() {
  if (port_ != 0) plain_get(control_port_, L"/quit");
  std::error_code ignored;
  std::filesystem::remove(port_file_, ignored);
}

std::string LocalHttpServer::url(const std::string& path) const {
  return std::string(kind_ == Kind::Plain ? "http" : "https") +
         "://127.0.0.1:" + std::to_string(port_) + path;
}

std::optional<int> LocalHttpServer::requests_seen() const {
  const auto body = plain_get(control_port_, L"/count");
  if (!body) return std::nullopt;
  return std::stoi(*body);
}

}  // namespace ardesia::testing
