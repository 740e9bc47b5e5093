#include "platform/win32/http_win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "local_http_server.h"
#include "platform/win32/message_loop_win32.h"
#include "win_test_support.h"

namespace ardesia::win32 {
namespace {

using ardesia::testing::LocalHttpServer;
using ardesia::testing::pump_messages_until;

std::string pattern(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t at = 0; at < size; ++at) data[at] = static_cast<char>(at % 251);
  return data;
}

ports::HttpRequest request_for(std::string url, std::uint64_t max_bytes = 1 << 20) {
  ports::HttpRequest request;
  request.url = std::move(url);
  request.accept = "application/json";
  request.max_bytes = max_bytes;
  request.stall_timeout_ms = 5'000;
  request.total_timeout_ms = 20'000;
  return request;
}

class Win32HttpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.started()); }

  // The body, or nullopt for a failed request; the call waits for `done`.
  std::optional<std::string> get(ports::Http& http, const ports::HttpRequest& request) {
    std::optional<std::optional<std::string>> result;
    http.get(request, [&](std::optional<std::string> body) { result = std::move(body); });
    EXPECT_TRUE(pump_messages_until([&] { return result.has_value(); }, std::chrono::seconds(30)));
    return result.value_or(std::nullopt);
  }

  MessageLoop loop_;
  LocalHttpServer server_;
  std::unique_ptr<Http> plain_ = Http::plain_for_tests(loop_);
};

TEST_F(Win32HttpTest, TheBodyArrivesWholeWithTheAcceptHeaderSent) {
  EXPECT_EQ(get(*plain_, request_for(server_.url("/body/300000"))), pattern(300000));
  EXPECT_EQ(get(*plain_, request_for(server_.url("/accept"))), "application/json");
  EXPECT_EQ(get(*plain_, request_for(server_.url("/stream/1000"))), pattern(1000));
}

TEST_F(Win32HttpTest, DoneRunsOnceOnTheUiThreadAndNeverInsideTheCall) {
  bool returned = false;
  std::vector<DWORD> threads;
  plain_->get(request_for(server_.url("/body/3")), [&](std::optional<std::string> body) {
    EXPECT_TRUE(returned);
    EXPECT_TRUE(body.has_value());
    threads.push_back(GetCurrentThreadId());
  });
  returned = true;
  ASSERT_TRUE(pump_messages_until([&] { return !threads.empty(); }));
  // A later request finishing proves no second call is still on its way.
  EXPECT_EQ(get(*plain_, request_for(server_.url("/body/1"))), pattern(1));
  EXPECT_EQ(threads, std::vector<DWORD>{GetCurrentThreadId()});
}

TEST_F(Win32HttpTest, EachBrokenRuleFailsTheRequest) {
  struct Case {
    const char* what;
    std::string path;
    std::uint64_t max_bytes;
    bool succeeds;
  };
  const std::vector<Case> cases{
      {"not found", "/status/404", 1000, false},
      {"server error", "/status/500", 1000, false},
      {"no content is a success", "/status/204", 1000, true},
      {"five redirects are followed", "/redirect/5", 1000, true},
      {"a sixth is not", "/redirect/6", 1000, false},
      {"exactly the cap", "/body/1000", 1000, true},
      {"an announced length over the cap", "/body/1001", 1000, false},
      {"a stream over the cap", "/stream/5000", 1000, false},
      {"a route that is not there", "/nowhere", 1000, false},
  };
  for (const auto& item : cases) {
    const auto body = get(*plain_, request_for(server_.url(item.path), item.max_bytes));
    EXPECT_EQ(body.has_value(), item.succeeds) << item.what;
  }
  EXPECT_EQ(get(*plain_, request_for(server_.url("/redirect/5"))), "arrivato");
}

TEST_F(Win32HttpTest, ARedirectToAnotherSchemeIsRefusedBeforeItIsFollowed) {
  const LocalHttpServer tls(LocalHttpServer::Kind::UntrustedTls);
  ASSERT_TRUE(tls.started());
  EXPECT_EQ(get(*plain_, request_for(server_.url("/redirect-to?" + tls.url("/body/3")))),
            std::nullopt);
  EXPECT_EQ(tls.requests_seen(), 0);
}

TEST_F(Win32HttpTest, AStalledBodyFailsTheRequest) {
  auto request = request_for(server_.url("/stall"));
  request.stall_timeout_ms = 300;
  EXPECT_EQ(get(*plain_, request), std::nullopt);
}

TEST_F(Win32HttpTest, TheWholeTransferMustEndInTime) {
  auto request = request_for(server_.url("/stall"));
  request.total_timeout_ms = 300;
  EXPECT_EQ(get(*plain_, request), std::nullopt);
}

TEST_F(Win32HttpTest, TheProgramsHttpSendsNothingButHttps) {
  Http http(loop_);
  const auto before = server_.requests_seen();
  ASSERT_TRUE(before.has_value());
  for (const char* path : {"/body/3", "/redirect/1"}) {
    EXPECT_EQ(get(http, request_for(server_.url(path))), std::nullopt) << path;
  }
  for (const char* url : {"ftp://127.0.0.1/x", "https://user:secret@127.0.0.1/", "not a url", ""}) {
    EXPECT_EQ(get(http, request_for(url)), std::nullopt) << url;
  }
  EXPECT_EQ(server_.requests_seen(), before);
}

TEST_F(Win32HttpTest, AnUntrustedCertificateFailsTheRequest) {
  const LocalHttpServer tls(LocalHttpServer::Kind::UntrustedTls);
  ASSERT_TRUE(tls.started());
  Http http(loop_);
  EXPECT_EQ(get(http, request_for(tls.url("/body/3"))), std::nullopt);
  EXPECT_GE(tls.requests_seen().value_or(0), 1);  // it was asked, and refused
}

TEST_F(Win32HttpTest, DestroyingTheHttpWhileATransferRunsNeverCallsDone) {
  bool called = false;
  auto http = Http::plain_for_tests(loop_);
  auto request = request_for(server_.url("/stall"));
  request.stall_timeout_ms = 200;
  http->get(request, [&](std::optional<std::string>) { called = true; });
  http.reset();
  // Another request on the same loop, started later and ending after the
  // stalled one has given up, lets any late delivery arrive first.
  auto later = request_for(server_.url("/stall"));
  later.stall_timeout_ms = 1000;
  EXPECT_EQ(get(*plain_, later), std::nullopt);
  EXPECT_FALSE(called);
}

class Win32DownloadTest : public Win32HttpTest {
 protected:
  std::unique_ptr<ports::DownloadedFile> download(const std::string& path, const std::string& name,
                                                  std::uint64_t max_bytes = 1 << 20) {
    std::optional<std::unique_ptr<ports::DownloadedFile>> result;
    plain_->download(
        request_for(server_.url(path), max_bytes), parent_.path(), name,
        [&](std::unique_ptr<ports::DownloadedFile> file) { result = std::move(file); });
    EXPECT_TRUE(pump_messages_until([&] { return result.has_value(); }, std::chrono::seconds(30)));
    return result ? std::move(*result) : nullptr;
  }

  bool parent_is_empty() const { return std::filesystem::is_empty(parent_.path()); }

  const ardesia::testing::TempFolder parent_;
};

TEST_F(Win32DownloadTest, TheFileSitsAloneInAFolderOfItsOwnAndGoesWithIt) {
  auto file = download("/body/200000", "Ardesia Setup \u00E8.exe");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ardesia::testing::read_bytes(file->path()), pattern(200000));
  const auto folder = file->path().parent_path();
  EXPECT_EQ(folder.parent_path(), parent_.path());
  EXPECT_EQ(file->path().filename(), std::filesystem::path(L"Ardesia Setup \u00E8.exe"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  file.reset();
  EXPECT_TRUE(parent_is_empty());
}

TEST_F(Win32DownloadTest, AFailedDownloadLeavesNothingBehind) {
  EXPECT_EQ(download("/status/404", "setup.exe"), nullptr);
  EXPECT_EQ(download("/stream/5000", "setup.exe", 1000), nullptr);
  EXPECT_TRUE(parent_is_empty());
}

TEST_F(Win32DownloadTest, ANameThatIsNoPlainFileIsRefused) {
  for (const char* name : {"", ".", "..", "a\\b.exe", "a/b.exe", "c:setup.exe", "setup.exe.", "CON",
                           "nul.txt", "COM1", "lpt9.exe", "a?b", "setup.exe:stream"}) {
    EXPECT_EQ(download("/body/3", name), nullptr) << name;
  }
  EXPECT_TRUE(parent_is_empty());
  EXPECT_NE(download("/body/3", "console.exe"), nullptr);
}

}  // namespace
}  // namespace ardesia::win32
