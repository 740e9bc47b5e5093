// The stand-in's engine over a real headless Chromium (Debian's chromium,
// spoken to over DevTools), driven through the SDK's interfaces as the shell
// drives them: each WebView2 call and event the engine maps (engine.h) meets
// a real browser here. Pages come from memory through WebResourceRequested,
// so no test needs a server or a name lookup.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/co_task_text_win32.h"
#include "platform/win32/event_registration_win32.h"
#include "platform/win32/webview2_handler_win32.h"
#include "platform/windows/wide_text.h"
#include "windows/webview2_stand_in_fixture.h"

namespace ardesia::testing {
namespace {

using nlohmann::json;
using win32::EventRegistration;
using win32::make_handler;
using win32::take_co_task_text;

// What a real browser takes: seconds on a loaded machine, not milliseconds.
constexpr std::chrono::seconds kBrowserLimit{30};
constexpr const wchar_t* kSite = L"https://stand-in.test";

struct Served {
  std::string body;
  std::wstring headers = L"Content-Type: text/html; charset=utf-8";
  int status = 200;
};

std::wstring source_of(ICoreWebView2* webview) {
  LPWSTR source = nullptr;
  if (FAILED(webview->get_Source(&source))) return L"(failed)";
  return take_co_task_text(source);
}

class ChromiumStandInTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    if (GetEnvironmentVariableW(L"ARDESIA_STAND_IN_CHROMIUM", nullptr, 0) == 0) {
      ASSERT_TRUE(SetEnvironmentVariableW(L"ARDESIA_STAND_IN_CHROMIUM", L"/usr/bin/chromium"));
    }
    made_ = make_stand_in_webview(parent());
    ASSERT_NE(made_.webview, nullptr) << "no webview over Chromium";
    page_ = stand_in().page_of(webview());
    ASSERT_NE(page_, 0);
    ASSERT_EQ(webview()->AddWebResourceRequestedFilter((std::wstring(kSite) + L"/*").c_str(),
                                                       COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL),
              S_OK);
    on(webview(), &ICoreWebView2::add_WebResourceRequested,
       &ICoreWebView2::remove_WebResourceRequested,
       [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
         ComPtr<ICoreWebView2WebResourceRequest> request;
         args->get_Request(&request);
         LPWSTR uri = nullptr;
         request->get_Uri(&uri);
         const std::wstring asked = take_co_task_text(uri);
         requested_.push_back(asked);
         const auto found = site_.find(asked.substr(std::wstring(kSite).size()));
         const Served served = found == site_.end() ? Served{"not here", L"", 404} : found->second;
         const auto stream =
             win32::adopt(SHCreateMemStream(reinterpret_cast<const BYTE*>(served.body.data()),
                                            static_cast<UINT>(served.body.size())));
         ComPtr<ICoreWebView2WebResourceResponse> response;
         made_.environment->CreateWebResourceResponse(stream.Get(), served.status, L"OK",
                                                      served.headers.c_str(), &response);
         return args->put_Response(response.Get());
       });
    on(webview(), &ICoreWebView2::add_NavigationCompleted,
       &ICoreWebView2::remove_NavigationCompleted,
       [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
         BOOL success = FALSE;
         COREWEBVIEW2_WEB_ERROR_STATUS status{};
         args->get_IsSuccess(&success);
         args->get_WebErrorStatus(&status);
         completed_.push_back({success != FALSE, status});
         return S_OK;
       });
  }
  void TearDown() override {
    registrations_.clear();
    if (made_.controller != nullptr) made_.controller->Close();
    made_ = {};
    SetEnvironmentVariableW(L"ARDESIA_STAND_IN_CHROMIUM", nullptr);
    StandInTest::TearDown();
  }

  ICoreWebView2* webview() const { return made_.webview.Get(); }
  template <typename Source, typename Handler, typename Function>
  void on(Source* source,
          HRESULT (STDMETHODCALLTYPE Source::*add)(Handler*, EventRegistrationToken*),
          HRESULT (STDMETHODCALLTYPE Source::*remove)(EventRegistrationToken), Function function) {
    registrations_.push_back(
        EventRegistration::add(source, add, remove, make_handler<Handler>(std::move(function))));
    ASSERT_TRUE(registrations_.back().active());
  }
  bool wait_for(const std::function<bool()>& done) {
    return pump_messages_until(done, kBrowserLimit);
  }
  // Navigates to `path` of the site and waits for its completion: whether it succeeded.
  std::optional<bool> load(const std::wstring& path) {
    const size_t before = completed_.size();
    if (webview()->Navigate((kSite + path).c_str()) != S_OK) return std::nullopt;
    if (!wait_for([&] { return completed_.size() > before; })) return std::nullopt;
    return completed_.back().success;
  }
  // What `script` gives back as JSON, run by ExecuteScript.
  std::optional<std::wstring> run(const std::wstring& script) {
    std::optional<std::wstring> result;
    const auto done = make_handler<ICoreWebView2ExecuteScriptCompletedHandler>(
        [&](HRESULT state, LPCWSTR json_result) {
          result = SUCCEEDED(state) && json_result != nullptr ? json_result : L"(failed)";
          return S_OK;
        });
    if (webview()->ExecuteScript(script.c_str(), done.Get()) != S_OK) return std::nullopt;
    wait_for([&] { return result.has_value(); });
    return result;
  }
  bool play(const json& action) const { return stand_in().play(page_, action); }

  struct Completed {
    bool success;
    COREWEBVIEW2_WEB_ERROR_STATUS status;
  };
  StandInWebView made_;
  int page_ = 0;
  std::map<std::wstring, Served> site_;
  std::vector<std::wstring> requested_;
  std::vector<Completed> completed_;
  std::vector<EventRegistration> registrations_;
};

// Create, navigate, serve from memory, complete, read the source, run a script.
TEST_F(ChromiumStandInTest, APageServedFromMemoryLoadsAndRunsScripts) {
  site_[L"/forum"] = {"<title>Forum</title><p>ciao</p>"};
  site_[L"/forum.css"] = {"p { color: red }", L"Content-Type: text/css"};
  site_[L"/forum"].body += "<link rel=stylesheet href=/forum.css>";
  std::vector<std::pair<std::wstring, BOOL>> started;
  on(webview(), &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
     [&](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
       LPWSTR uri = nullptr;
       BOOL user_initiated = TRUE;
       args->get_Uri(&uri);
       args->get_IsUserInitiated(&user_initiated);
       started.emplace_back(take_co_task_text(uri), user_initiated);
       return S_OK;
     });

  ASSERT_EQ(load(L"/forum"), true);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, std::wstring(kSite) + L"/forum");
  EXPECT_FALSE(started[0].second) << "a navigation the shell asked for is no user's";
  EXPECT_EQ(source_of(webview()), std::wstring(kSite) + L"/forum");
  EXPECT_EQ(run(L"document.title"), L"\"Forum\"");
  EXPECT_EQ(run(L"getComputedStyle(document.querySelector('p')).color"), L"\"rgb(255, 0, 0)\"");
  EXPECT_EQ(run(L"({a: [1, 'b']})"), L"{\"a\":[1,\"b\"]}");
  EXPECT_EQ(run(L"undefined"), L"null");
  EXPECT_EQ(run(L"throw new Error('no')"), L"null");
  EXPECT_NE(std::find(requested_.begin(), requested_.end(), std::wstring(kSite) + L"/forum.css"),
            requested_.end())
      << "the stylesheet did not pass the filter";

  // A link the page follows is the user's.
  site_[L"/topic"] = {"<title>Topic</title>"};
  ASSERT_TRUE(play({{"do", "script"}, {"source", "location.href = '/topic'"}}));
  ASSERT_TRUE(wait_for([&] { return completed_.size() == 2; }));
  EXPECT_TRUE(completed_.back().success);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_TRUE(started[1].second);
  EXPECT_EQ(source_of(webview()), std::wstring(kSite) + L"/topic");
}

TEST_F(ChromiumStandInTest, ACancelledNavigationNeverAsksForItsDocument) {
  site_[L"/"] = {"<title>Home</title>"};
  ASSERT_EQ(load(L"/"), true);
  on(webview(), &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
     [&](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
       return args->put_Cancel(TRUE);
     });
  requested_.clear();

  ASSERT_EQ(load(L"/elsewhere"), false);
  EXPECT_EQ(completed_.back().status, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
  EXPECT_EQ(std::count(requested_.begin(), requested_.end(), std::wstring(kSite) + L"/elsewhere"),
            0);
  EXPECT_EQ(source_of(webview()), std::wstring(kSite) + L"/");
  EXPECT_EQ(run(L"document.title"), L"\"Home\"") << "the page left";
}

// A loopback port nobody listens on: one the system just gave and took back.
int closed_port() {
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  closesocket(probe);
  return ntohs(address.sin_port);
}

TEST_F(ChromiumStandInTest, ADocumentNobodyServesGoesToTheNetworkAndMayFail) {
  WSADATA winsock;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &winsock), 0);
  const std::wstring address = L"http://127.0.0.1:" + std::to_wstring(closed_port()) + L"/";
  WSACleanup();
  const size_t before = completed_.size();
  ASSERT_EQ(webview()->Navigate(address.c_str()), S_OK);
  ASSERT_TRUE(wait_for([&] { return completed_.size() > before; }));
  EXPECT_FALSE(completed_.back().success);
  EXPECT_EQ(completed_.back().status, COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT);
  EXPECT_EQ(source_of(webview()), address);
}

TEST_F(ChromiumStandInTest, DocumentScriptsRunInEveryNewDocumentUntilRemoved) {
  site_[L"/a"] = {"<p>a</p>"};
  std::wstring id;
  const auto added = make_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
      [&](HRESULT, LPCWSTR given) {
        id = given == nullptr ? L"" : given;
        return S_OK;
      });
  ASSERT_EQ(
      webview()->AddScriptToExecuteOnDocumentCreated(
          L"window.added = (window.added || 0) + 1; window.early = !document.body;", added.Get()),
      S_OK);
  ASSERT_TRUE(wait_for([&] { return !id.empty(); }));

  ASSERT_EQ(load(L"/a"), true);
  EXPECT_EQ(run(L"[window.added, window.early]"), L"[1,true]");
  ASSERT_EQ(webview()->RemoveScriptToExecuteOnDocumentCreated(id.c_str()), S_OK);
  ASSERT_EQ(load(L"/a"), true);
  EXPECT_EQ(run(L"window.added"), L"null");
}

// chrome.webview both ways: the page's messages with their source, the
// shell's as message events; a sub-frame's never reach the webview.
TEST_F(ChromiumStandInTest, WebMessagesGoBothWaysAndOnlyTheMainDocumentsArrive) {
  std::vector<std::pair<std::wstring, std::wstring>> heard;
  on(webview(), &ICoreWebView2::add_WebMessageReceived, &ICoreWebView2::remove_WebMessageReceived,
     [&](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
       LPWSTR source = nullptr, message = nullptr;
       args->get_Source(&source);
       args->get_WebMessageAsJson(&message);
       heard.emplace_back(take_co_task_text(source), take_co_task_text(message));
       return S_OK;
     });
  site_[L"/frame"] = {"<script>chrome.webview.postMessage({from: 'frame'})</script>"};
  site_[L"/main"] = {
      "<script>chrome.webview.addEventListener('message', (event) =>"
      "  chrome.webview.postMessage({echo: event.data}));"
      "chrome.webview.postMessage({from: 'main'})</script><iframe src=/frame></iframe>"};

  ASSERT_EQ(load(L"/main"), true);
  ASSERT_TRUE(wait_for([&] { return !heard.empty(); }));
  EXPECT_EQ(heard[0].first, std::wstring(kSite) + L"/main");
  EXPECT_EQ(heard[0].second, L"{\"from\":\"main\"}");
  ASSERT_EQ(webview()->PostWebMessageAsJson(L"{\"n\":[1,2]}"), S_OK);
  ASSERT_TRUE(wait_for([&] { return heard.size() >= 2; }));
  EXPECT_EQ(heard[1].second, L"{\"echo\":{\"n\":[1,2]}}");
  EXPECT_EQ(run(L"typeof window.__ardesiaWebMessage"), L"\"undefined\"")
      << "the page can reach the binding past chrome.webview";
  EXPECT_EQ(run(L"typeof document.querySelector('iframe').contentWindow.chrome.webview"),
            L"\"object\"")
      << "the frame had no chrome.webview to post with";
  EXPECT_EQ(heard.size(), 2u) << "a sub-frame's message reached the webview";
}

TEST_F(ChromiumStandInTest, AWindowThePageOpensIsAskedForAndTakenByTheShell) {
  site_[L"/"] = {"<a id=out target=_blank href=/other>out</a>"};
  std::vector<std::pair<std::wstring, BOOL>> asked;
  on(webview(), &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
     [&](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
       LPWSTR uri = nullptr;
       BOOL user_initiated = FALSE;
       args->get_Uri(&uri);
       args->get_IsUserInitiated(&user_initiated);
       asked.emplace_back(take_co_task_text(uri), user_initiated);
       return args->put_Handled(TRUE);
     });
  ASSERT_EQ(load(L"/"), true);

  ASSERT_TRUE(play({{"do", "script"}, {"source", "document.getElementById('out').click()"}}));
  ASSERT_TRUE(wait_for([&] { return !asked.empty(); }));
  EXPECT_EQ(asked[0].first, std::wstring(kSite) + L"/other");
  EXPECT_TRUE(asked[0].second);
  const json record = stand_in().page(page_);
  ASSERT_EQ(record.at("new_windows").size(), 1u);
  EXPECT_EQ(record.at("new_windows")[0].at("outcome"), "handled");
}

TEST_F(ChromiumStandInTest, ADownloadIsAskedForAndCancelledByTheShell) {
  site_[L"/"] = {"<a id=get href=/file.zip>file</a>"};
  site_[L"/file.zip"] = {"PK-not-really",
                         L"Content-Type: application/zip\r\n"
                         L"Content-Disposition: attachment; filename=\"file.zip\""};
  std::vector<std::wstring> asked;
  const auto webview4 = as<ICoreWebView2_4>(made_.webview);
  ASSERT_NE(webview4, nullptr);
  on(webview4.Get(), &ICoreWebView2_4::add_DownloadStarting,
     &ICoreWebView2_4::remove_DownloadStarting,
     [&](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
       ComPtr<ICoreWebView2DownloadOperation> operation;
       args->get_DownloadOperation(&operation);
       LPWSTR uri = nullptr;
       operation->get_Uri(&uri);
       asked.push_back(take_co_task_text(uri));
       return args->put_Cancel(TRUE);
     });
  ASSERT_EQ(load(L"/"), true);

  ASSERT_TRUE(play({{"do", "script"}, {"source", "document.getElementById('get').click()"}}));
  ASSERT_TRUE(wait_for([&] { return !asked.empty(); }));
  EXPECT_EQ(asked[0], std::wstring(kSite) + L"/file.zip");
  EXPECT_EQ(source_of(webview()), std::wstring(kSite) + L"/") << "a download left the page";
}

// A crashed renderer is told as the runtime tells it, and a reload brings the page back.
TEST_F(ChromiumStandInTest, ACrashedRendererIsToldAndAReloadBringsThePageBack) {
  site_[L"/"] = {"<title>Home</title>"};
  std::vector<COREWEBVIEW2_PROCESS_FAILED_KIND> failed;
  on(webview(), &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
     [&](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
       COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
       args->get_ProcessFailedKind(&kind);
       failed.push_back(kind);
       return S_OK;
     });
  ASSERT_EQ(load(L"/"), true);

  ASSERT_TRUE(play({{"do", "crash"}}));
  ASSERT_TRUE(wait_for([&] { return !failed.empty(); }));
  EXPECT_EQ(failed[0], COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
  const size_t before = completed_.size();
  ASSERT_EQ(webview()->Reload(), S_OK);
  ASSERT_TRUE(wait_for([&] { return completed_.size() > before; }));
  EXPECT_TRUE(completed_.back().success);
  EXPECT_EQ(run(L"document.title"), L"\"Home\"");
}

TEST_F(ChromiumStandInTest, FullScreenIsToldWhenThePageEntersAndLeavesIt) {
  site_[L"/"] = {"<div id=video>video</div>"};
  std::vector<BOOL> seen;
  on(webview(), &ICoreWebView2::add_ContainsFullScreenElementChanged,
     &ICoreWebView2::remove_ContainsFullScreenElementChanged,
     [&](ICoreWebView2* sender, IUnknown*) {
       BOOL full_screen = FALSE;
       sender->get_ContainsFullScreenElement(&full_screen);
       seen.push_back(full_screen);
       return S_OK;
     });
  ASSERT_EQ(load(L"/"), true);

  ASSERT_TRUE(
      play({{"do", "script"}, {"source", "document.getElementById('video').requestFullscreen()"}}));
  ASSERT_TRUE(wait_for([&] { return !seen.empty(); }));
  ASSERT_TRUE(play({{"do", "script"}, {"source", "document.exitFullscreen()"}}));
  ASSERT_TRUE(wait_for([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<BOOL>{TRUE, FALSE}));
}

// The last controller closed ends the browser process: BrowserProcessExited.
TEST_F(ChromiumStandInTest, ClosingTheLastControllerEndsTheBrowser) {
  bool exited = false;
  const auto environment5 = as<ICoreWebView2Environment5>(made_.environment);
  ASSERT_NE(environment5, nullptr);
  on(environment5.Get(), &ICoreWebView2Environment5::add_BrowserProcessExited,
     &ICoreWebView2Environment5::remove_BrowserProcessExited,
     [&](ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs*) {
       exited = true;
       return S_OK;
     });
  ASSERT_EQ(made_.controller->Close(), S_OK);
  EXPECT_TRUE(wait_for([&] { return exited; }));
}

}  // namespace
}  // namespace ardesia::testing
