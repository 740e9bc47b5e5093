// The stand-in's webview events, driven through the SDK's interfaces as the
// shell drives them: raised later on the UI thread, never inside the call
// that caused them; answers (cancel, responses, decisions, deferrals) go
// back to the engine; removed handlers and closed webviews get nothing.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "platform/win32/co_task_text_win32.h"
#include "platform/win32/event_registration_win32.h"
#include "platform/win32/webview2_handler_win32.h"
#include "windows/webview2_stand_in_fixture.h"

namespace ardesia::testing {
namespace {

using nlohmann::json;
using win32::EventRegistration;
using win32::make_handler;
using win32::take_co_task_text;

class StandInEventsTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    made_ = make_stand_in_webview(parent());
    ASSERT_NE(made_.webview, nullptr);
    page_ = stand_in().page_of(made_.webview.Get());
    ASSERT_NE(page_, 0);
  }
  void TearDown() override {
    registrations_.clear();
    if (made_.controller != nullptr) made_.controller->Close();
    made_ = {};
    StandInTest::TearDown();
  }

  ICoreWebView2* webview() const { return made_.webview.Get(); }
  json page() const { return stand_in().page(page_); }
  bool play(const json& action) const { return stand_in().play(page_, action); }
  template <typename Source, typename Handler, typename Function>
  void on(Source* source,
          HRESULT (STDMETHODCALLTYPE Source::*add)(Handler*, EventRegistrationToken*),
          HRESULT (STDMETHODCALLTYPE Source::*remove)(EventRegistrationToken), Function function) {
    registrations_.push_back(
        EventRegistration::add(source, add, remove, make_handler<Handler>(std::move(function))));
    ASSERT_TRUE(registrations_.back().active());
  }
  // A response the shell would make for an embedded page.
  ComPtr<ICoreWebView2WebResourceResponse> response(const std::string& body, int status = 200) {
    const auto stream = win32::adopt(SHCreateMemStream(reinterpret_cast<const BYTE*>(body.data()),
                                                       static_cast<UINT>(body.size())));
    ComPtr<ICoreWebView2WebResourceResponse> made;
    EXPECT_EQ(made_.environment->CreateWebResourceResponse(stream.Get(), status, L"OK",
                                                           L"Content-Type: text/html", &made),
              S_OK);
    return made;
  }

  StandInWebView made_;
  int page_ = 0;
  std::vector<EventRegistration> registrations_;
};

std::wstring source_of(ICoreWebView2* webview) {
  LPWSTR source = nullptr;
  if (FAILED(webview->get_Source(&source))) return L"(failed)";
  return take_co_task_text(source);
}

TEST_F(StandInEventsTest, ANavigationStartsAndCompletesLaterOnTheUiThread) {
  const DWORD thread = GetCurrentThreadId();
  std::vector<std::string> seen;
  UINT64 started_id = 0;
  UINT64 completed_id = 0;
  BOOL success = FALSE;
  on(webview(), &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
     [&](ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) {
       EXPECT_EQ(sender, webview());
       EXPECT_EQ(GetCurrentThreadId(), thread);
       LPWSTR uri = nullptr;
       args->get_Uri(&uri);
       EXPECT_EQ(take_co_task_text(uri), L"https://ardesia.example/forum");
       BOOL user_initiated = TRUE;
       args->get_IsUserInitiated(&user_initiated);
       EXPECT_FALSE(user_initiated);
       args->get_NavigationId(&started_id);
       seen.push_back("starting");
       return S_OK;
     });
  on(webview(), &ICoreWebView2::add_NavigationCompleted, &ICoreWebView2::remove_NavigationCompleted,
     [&](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
       EXPECT_EQ(GetCurrentThreadId(), thread);
       args->get_NavigationId(&completed_id);
       args->get_IsSuccess(&success);
       seen.push_back("completed");
       return S_OK;
     });

  ASSERT_EQ(webview()->Navigate(L"https://ardesia.example/forum"), S_OK);
  EXPECT_TRUE(seen.empty()) << "raised inside Navigate";
  ASSERT_TRUE(pump_messages_until([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"starting", "completed"}));
  EXPECT_NE(started_id, 0u);
  EXPECT_EQ(completed_id, started_id);
  EXPECT_TRUE(success);
  EXPECT_EQ(source_of(webview()), L"https://ardesia.example/forum");
  EXPECT_EQ(page().at("navigations")[0].at("outcome"), "completed");

  EXPECT_EQ(webview()->Navigate(L"forum/senza-schema"), E_INVALIDARG);
}

TEST_F(StandInEventsTest, ACancelledNavigationNeverLoads) {
  std::optional<COREWEBVIEW2_WEB_ERROR_STATUS> status;
  BOOL success = TRUE;
  on(webview(), &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
     [&](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
       BOOL user_initiated = FALSE;
       args->get_IsUserInitiated(&user_initiated);
       EXPECT_TRUE(user_initiated);
       return args->put_Cancel(TRUE);
     });
  on(webview(), &ICoreWebView2::add_NavigationCompleted, &ICoreWebView2::remove_NavigationCompleted,
     [&](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
       args->get_IsSuccess(&success);
       COREWEBVIEW2_WEB_ERROR_STATUS got{};
       args->get_WebErrorStatus(&got);
       status = got;
       return S_OK;
     });

  ASSERT_TRUE(play({{"do", "navigate"}, {"uri", "https://altrove.example/"}}));
  ASSERT_TRUE(pump_messages_until([&] { return status.has_value(); }));
  EXPECT_FALSE(success);
  EXPECT_EQ(*status, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
  EXPECT_EQ(source_of(webview()), L"about:blank");
  const json record = page();
  EXPECT_EQ(record.at("navigations")[0].at("outcome"), "cancelled");
  EXPECT_TRUE(record.at("requests").empty()) << "a cancelled navigation asked for its document";
}

// Each handler has its own token; a removed one hears nothing more, also
// when an earlier handler of the same round removes it.
TEST_F(StandInEventsTest, RemovedHandlersStopHearing) {
  std::vector<std::string> heard;
  EventRegistrationToken first{}, second{}, third{};
  const auto handler = [&](std::string name, std::function<void()> also = {}) {
    return make_handler<ICoreWebView2WebMessageReceivedEventHandler>(
        [&heard, name, also](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*) {
          heard.push_back(name);
          if (also) also();
          return S_OK;
        });
  };
  ASSERT_EQ(
      webview()->add_WebMessageReceived(
          handler("first", [&] { webview()->remove_WebMessageReceived(third); }).Get(), &first),
      S_OK);
  ASSERT_EQ(webview()->add_WebMessageReceived(handler("second").Get(), &second), S_OK);
  ASSERT_EQ(webview()->add_WebMessageReceived(handler("third").Get(), &third), S_OK);
  EXPECT_NE(first.value, second.value);
  EXPECT_NE(second.value, third.value);
  const json message = {{"do", "message"}, {"source", "https://ardesia.example/"}, {"json", "1"}};

  ASSERT_TRUE(play(message));
  ASSERT_TRUE(pump_messages_until([&] { return heard.size() >= 2; }));
  pump_messages_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

  heard.clear();
  EXPECT_EQ(webview()->remove_WebMessageReceived(second), S_OK);
  EXPECT_EQ(webview()->remove_WebMessageReceived(second), S_OK) << "an unknown token is no error";
  ASSERT_TRUE(play(message));
  ASSERT_TRUE(pump_messages_until([&] { return !heard.empty(); }));
  pump_messages_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  webview()->remove_WebMessageReceived(first);
}

TEST_F(StandInEventsTest, WebMessagesGoBothWaysWithTheirSource) {
  struct Heard {
    std::wstring source, json;
    HRESULT as_string;
    std::wstring text;
  };
  std::vector<Heard> heard;
  on(webview(), &ICoreWebView2::add_WebMessageReceived, &ICoreWebView2::remove_WebMessageReceived,
     [&](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
       LPWSTR source = nullptr, message = nullptr, text = nullptr;
       args->get_Source(&source);
       args->get_WebMessageAsJson(&message);
       const HRESULT as_string = args->TryGetWebMessageAsString(&text);
       heard.push_back({take_co_task_text(source), take_co_task_text(message), as_string,
                        take_co_task_text(text)});
       return S_OK;
     });
  ASSERT_TRUE(play({{"do", "message"},
                    {"source", "https://ardesia.example/forum"},
                    {"json", R"({"cmd":"badge","count":3})"}}));
  ASSERT_TRUE(play({{"do", "message"}, {"source", "https://evil.example/"}, {"json", "\"ciao\""}}));
  ASSERT_TRUE(pump_messages_until([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard[0].source, L"https://ardesia.example/forum");
  EXPECT_EQ(heard[0].json, LR"({"cmd":"badge","count":3})");
  EXPECT_EQ(heard[0].as_string, E_INVALIDARG);
  EXPECT_EQ(heard[1].source, L"https://evil.example/");
  EXPECT_EQ(heard[1].as_string, S_OK);
  EXPECT_EQ(heard[1].text, L"ciao");

  EXPECT_EQ(webview()->PostWebMessageAsJson(LR"({"event":"theme","dark":true})"), S_OK);
  EXPECT_EQ(webview()->PostWebMessageAsJson(L"{non json"), E_INVALIDARG);
  EXPECT_EQ(webview()->PostWebMessageAsString(L"testo"), S_OK);
  EXPECT_EQ(page().at("posted"), json({{{"event", "theme"}, {"dark", true}}, "testo"}));

  // With web messages off, nothing passes either way.
  ComPtr<ICoreWebView2Settings> settings;
  ASSERT_EQ(webview()->get_Settings(&settings), S_OK);
  ASSERT_EQ(settings->put_IsWebMessageEnabled(FALSE), S_OK);
  heard.clear();
  ASSERT_TRUE(play({{"do", "message"}, {"source", "https://ardesia.example/"}, {"json", "2"}}));
  EXPECT_EQ(webview()->PostWebMessageAsJson(L"3"), S_OK);
  pump_messages_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(page().at("posted").size(), 2u);
}

TEST_F(StandInEventsTest, DocumentScriptsRunOnLaterDocumentsAndScriptsAnswerLater) {
  std::wstring script_id;
  ASSERT_EQ(webview()->AddScriptToExecuteOnDocumentCreated(
                L"window.ponte = 1;",
                make_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
                    [&](HRESULT result, LPCWSTR id) {
                      EXPECT_EQ(result, S_OK);
                      script_id = id;
                      return S_OK;
                    })
                    .Get()),
            S_OK);
  EXPECT_TRUE(script_id.empty()) << "completed inside the call";
  ASSERT_TRUE(pump_messages_until([&] { return !script_id.empty(); }));

  bool completed = false;
  on(webview(), &ICoreWebView2::add_NavigationCompleted, &ICoreWebView2::remove_NavigationCompleted,
     [&](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) {
       completed = true;
       return S_OK;
     });
  const auto navigate = [&](const wchar_t* uri) {
    completed = false;
    ASSERT_EQ(webview()->Navigate(uri), S_OK);
    ASSERT_TRUE(pump_messages_until([&] { return completed; }));
  };
  navigate(L"https://ardesia.example/uno");
  ASSERT_EQ(webview()->RemoveScriptToExecuteOnDocumentCreated(script_id.c_str()), S_OK);
  navigate(L"https://ardesia.example/due");
  const json documents = page().at("documents");
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[0].at("scripts"), json({"window.ponte = 1;"}));
  EXPECT_EQ(documents[1].at("scripts"), json::array());

  std::optional<std::wstring> result;
  ASSERT_EQ(
      webview()->ExecuteScript(
          L"document.title",
          make_handler<ICoreWebView2ExecuteScriptCompletedHandler>([&](HRESULT, LPCWSTR answer) {
            result = answer;
            return S_OK;
          }).Get()),
      S_OK);
  EXPECT_FALSE(result.has_value()) << "completed inside the call";
  ASSERT_TRUE(pump_messages_until([&] { return result.has_value(); }));
  EXPECT_EQ(*result, L"null");
  EXPECT_EQ(page().at("executed"), json({"document.title"}));
}

// Embedded pages come from memory: a filtered request is the shell's to
// answer (also after a deferral); the rest goes to the network.
TEST_F(StandInEventsTest, FilteredRequestsAreServedByTheShell) {
  ASSERT_EQ(webview()->AddWebResourceRequestedFilter(L"ardesia-app://avvio/*",
                                                     COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL),
            S_OK);
  ComPtr<ICoreWebView2Deferral> deferral;
  ComPtr<ICoreWebView2WebResourceRequestedEventArgs> deferred_args;
  std::vector<std::wstring> asked;
  on(webview(), &ICoreWebView2::add_WebResourceRequested,
     &ICoreWebView2::remove_WebResourceRequested,
     [&](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
       ComPtr<ICoreWebView2WebResourceRequest> request;
       args->get_Request(&request);
       LPWSTR uri = nullptr;
       request->get_Uri(&uri);
       asked.push_back(take_co_task_text(uri));
       if (asked.back() == L"ardesia-app://avvio/lento.js") {
         deferred_args = args;
         return args->GetDeferral(&deferral);
       }
       return args->put_Response(response("<p>menu</p>").Get());
     });

  ASSERT_EQ(webview()->Navigate(L"ardesia-app://avvio/menu.html"), S_OK);
  ASSERT_TRUE(play({{"do", "request"},
                    {"uri", "ardesia-app://avvio/lento.js"},
                    {"context", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT}}));
  ASSERT_TRUE(play({{"do", "request"}, {"uri", "https://ardesia.example/logo.png"}}));
  ASSERT_TRUE(pump_messages_until([&] {
    return page().at("navigations")[0].at("outcome") == "completed" && deferral != nullptr;
  }));
  EXPECT_EQ(source_of(webview()), L"ardesia-app://avvio/menu.html");
  const auto request_for = [&](const std::string& uri) {
    const json record = page();
    for (const json& request : record.at("requests")) {
      if (request.at("uri") == uri) return request;
    }
    return json();
  };
  const json document = request_for("ardesia-app://avvio/menu.html");
  EXPECT_EQ(document.at("outcome"), "served");
  EXPECT_EQ(document.at("body"), "<p>menu</p>");
  EXPECT_EQ(document.at("headers"), "Content-Type: text/html");
  EXPECT_EQ(request_for("ardesia-app://avvio/lento.js").at("outcome"), "asked")
      << "answered before its deferral completed";
  EXPECT_EQ(request_for("https://ardesia.example/logo.png").at("outcome"), "network");

  ASSERT_EQ(deferred_args->put_Response(response("var x;", 200).Get()), S_OK);
  ASSERT_EQ(deferral->Complete(), S_OK);
  EXPECT_NE(deferral->Complete(), S_OK) << "a deferral completes once";
  EXPECT_EQ(request_for("ardesia-app://avvio/lento.js").at("body"), "var x;");
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"ardesia-app://avvio/lento.js",
                                              L"ardesia-app://avvio/menu.html"}));

  EXPECT_EQ(webview()->RemoveWebResourceRequestedFilter(L"ardesia-app://avvio/*",
                                                        COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT),
            HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_EQ(webview()->RemoveWebResourceRequestedFilter(L"ardesia-app://avvio/*",
                                                        COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL),
            S_OK);
}

// A new window goes where the shell says: into a webview of its own,
// nowhere (handled), or, when it says nothing, a window of the engine's.
TEST_F(StandInEventsTest, NewWindowsGoWhereTheShellSays) {
  const auto other = make_stand_in_webview(parent());
  ASSERT_NE(other.webview, nullptr);
  const int other_page = stand_in().page_of(other.webview.Get());
  int answered = 0;
  on(webview(), &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
     [&](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
       LPWSTR uri = nullptr;
       args->get_Uri(&uri);
       const std::wstring asked = take_co_task_text(uri);
       ++answered;
       if (asked == L"https://ardesia.example/stesso") return args->put_Handled(TRUE);
       if (asked == L"https://ardesia.example/nuovo")
         return args->put_NewWindow(other.webview.Get());
       return S_OK;
     });
  for (const char* uri : {"https://ardesia.example/stesso", "https://ardesia.example/nuovo",
                          "https://altrove.example/"}) {
    ASSERT_TRUE(play({{"do", "new_window"}, {"uri", uri}}));
  }
  ASSERT_TRUE(pump_messages_until([&] { return answered == 3; }));
  ASSERT_TRUE(pump_messages_until(
      [&] { return stand_in().page(other_page).at("navigations").size() == 1; }));
  const json windows = page().at("new_windows");
  EXPECT_EQ(windows[0].at("outcome"), "handled");
  EXPECT_EQ(windows[1].at("outcome"), "into_webview");
  EXPECT_EQ(windows[1].at("into_page"), other_page);
  EXPECT_EQ(windows[2].at("outcome"), "engine_window");
  EXPECT_EQ(stand_in().page(other_page).at("navigations")[0].at("uri"),
            "https://ardesia.example/nuovo");
  other.controller->Close();
}

TEST_F(StandInEventsTest, DownloadsAndPermissionsTakeTheShellsAnswer) {
  const auto webview4 = as<ICoreWebView2_4>(made_.webview);
  ASSERT_NE(webview4, nullptr);
  on(webview4.Get(), &ICoreWebView2_4::add_DownloadStarting,
     &ICoreWebView2_4::remove_DownloadStarting,
     [&](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
       ComPtr<ICoreWebView2DownloadOperation> operation;
       args->get_DownloadOperation(&operation);
       LPWSTR uri = nullptr;
       operation->get_Uri(&uri);
       if (take_co_task_text(uri).ends_with(L".exe")) return args->put_Cancel(TRUE);
       args->put_Handled(TRUE);
       return args->put_ResultFilePath(L"C:\\Scaricati\\brano.mp3");
     });
  ComPtr<ICoreWebView2Deferral> deferral;
  on(webview(), &ICoreWebView2::add_PermissionRequested, &ICoreWebView2::remove_PermissionRequested,
     [&](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
       COREWEBVIEW2_PERMISSION_KIND kind{};
       args->get_PermissionKind(&kind);
       if (kind == COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS) {
         args->GetDeferral(&deferral);
         return args->put_State(COREWEBVIEW2_PERMISSION_STATE_ALLOW);
       }
       return args->put_State(COREWEBVIEW2_PERMISSION_STATE_DENY);
     });

  ASSERT_TRUE(play({{"do", "download"}, {"uri", "https://ardesia.example/setup.exe"}}));
  ASSERT_TRUE(play({{"do", "download"},
                    {"uri", "https://ardesia.example/brano.mp3"},
                    {"result_path", "C:\\Users\\x\\Downloads\\brano.mp3"}}));
  ASSERT_TRUE(play({{"do", "permission"},
                    {"uri", "https://ardesia.example/"},
                    {"kind", COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS}}));
  ASSERT_TRUE(play({{"do", "permission"},
                    {"uri", "https://ardesia.example/"},
                    {"kind", COREWEBVIEW2_PERMISSION_KIND_CAMERA}}));
  ASSERT_TRUE(pump_messages_until([&] {
    const json record = page();
    return record.at("downloads")[1].at("outcome") != "asked" &&
           record.at("permissions")[1].at("outcome") != "asked";
  }));
  json record = page();
  EXPECT_EQ(record.at("downloads")[0].at("outcome"), "cancelled");
  EXPECT_EQ(record.at("downloads")[1].at("outcome"), "downloading");
  EXPECT_EQ(record.at("downloads")[1].at("handled"), true);
  EXPECT_EQ(record.at("downloads")[1].at("result_path"), "C:\\Scaricati\\brano.mp3");
  EXPECT_EQ(record.at("permissions")[0].at("outcome"), "asked") << "answered before its deferral";
  EXPECT_EQ(record.at("permissions")[1].at("state"), COREWEBVIEW2_PERMISSION_STATE_DENY);

  ASSERT_NE(deferral, nullptr);
  deferral.Reset();  // let go without Complete: the answer still goes
  record = page();
  EXPECT_EQ(record.at("permissions")[0].at("state"), COREWEBVIEW2_PERMISSION_STATE_ALLOW);
}

// A download let go on reports its bytes and its end; the shell's Cancel
// ends it as cancelled by the user; an ended one raises nothing more.
TEST_F(StandInEventsTest, ADownloadReportsItsProgressUntilItEnds) {
  const auto webview4 = as<ICoreWebView2_4>(made_.webview);
  ASSERT_NE(webview4, nullptr);
  std::vector<ComPtr<ICoreWebView2DownloadOperation>> operations;
  std::vector<std::string> heard;
  on(webview4.Get(), &ICoreWebView2_4::add_DownloadStarting,
     &ICoreWebView2_4::remove_DownloadStarting,
     [&](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
       ComPtr<ICoreWebView2DownloadOperation> operation;
       args->get_DownloadOperation(&operation);
       const std::string name = "download " + std::to_string(operations.size() + 1);
       EventRegistrationToken token{};
       operation->add_BytesReceivedChanged(
           make_handler<ICoreWebView2BytesReceivedChangedEventHandler>(
               [&heard, name](ICoreWebView2DownloadOperation* sender, IUnknown*) {
                 INT64 received = 0;
                 sender->get_BytesReceived(&received);
                 heard.push_back(name + " bytes " + std::to_string(received));
                 return S_OK;
               })
               .Get(),
           &token);
       operation->add_StateChanged(
           make_handler<ICoreWebView2StateChangedEventHandler>(
               [&heard, name](ICoreWebView2DownloadOperation* sender, IUnknown*) {
                 COREWEBVIEW2_DOWNLOAD_STATE state{};
                 COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason{};
                 sender->get_State(&state);
                 sender->get_InterruptReason(&reason);
                 heard.push_back(name + " state " + std::to_string(state) + " reason " +
                                 std::to_string(reason));
                 return S_OK;
               })
               .Get(),
           &token);
       operations.push_back(operation);
       return S_OK;
     });
  for (const char* uri : {"https://ardesia.example/uno.mp3", "https://ardesia.example/due.mp3"}) {
    ASSERT_TRUE(play({{"do", "download"}, {"uri", uri}, {"total_bytes", 100}}));
  }
  ASSERT_TRUE(pump_messages_until([&] { return operations.size() == 2; }));
  const json downloads = page().at("downloads");
  const auto id_of = [&](std::size_t index) { return downloads[index].at("id").get<int>(); };
  const auto progress = [&](std::size_t index, int bytes, COREWEBVIEW2_DOWNLOAD_STATE state) {
    return play({{"do", "download_progress"},
                 {"download", id_of(index)},
                 {"bytes_received", bytes},
                 {"state", state}});
  };
  ASSERT_TRUE(progress(0, 40, COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS));
  ASSERT_TRUE(progress(0, 100, COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED));
  ASSERT_TRUE(progress(0, 100, COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED));  // over: not raised
  ASSERT_TRUE(progress(1, 10, COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS));
  ASSERT_TRUE(pump_messages_until([&] { return heard.size() == 4; }));
  ASSERT_EQ(operations[1]->Cancel(), S_OK);
  ASSERT_TRUE(pump_messages_until([&] { return heard.size() == 5; }));
  pump_messages_until([] { return false; }, std::chrono::milliseconds(50));
  const auto state = [](COREWEBVIEW2_DOWNLOAD_STATE value,
                        COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON why) {
    return " state " + std::to_string(value) + " reason " + std::to_string(why);
  };
  EXPECT_EQ(heard,
            (std::vector<std::string>{
                "download 1 bytes 40", "download 1 bytes 100",
                "download 1" + state(COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED,
                                     COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE),
                "download 2 bytes 10",
                "download 2" + state(COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED,
                                     COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED)}));
  EXPECT_EQ(page().at("downloads")[1].at("outcome"), "cancelled_by_shell");
}

TEST_F(StandInEventsTest, ProcessFailuresAndFullScreenReachTheShell) {
  std::vector<COREWEBVIEW2_PROCESS_FAILED_KIND> failures;
  on(webview(), &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
     [&](ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) {
       COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
       args->get_ProcessFailedKind(&kind);
       failures.push_back(kind);
       // The shell's recovery of a renderer: reload.
       return kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED ? sender->Reload()
                                                                             : S_OK;
     });
  std::vector<BOOL> full_screen;
  on(webview(), &ICoreWebView2::add_ContainsFullScreenElementChanged,
     &ICoreWebView2::remove_ContainsFullScreenElementChanged,
     [&](ICoreWebView2* sender, IUnknown*) {
       BOOL now = FALSE;
       sender->get_ContainsFullScreenElement(&now);
       full_screen.push_back(now);
       return S_OK;
     });
  ASSERT_TRUE(play({{"do", "process_failed"},
                    {"kind", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED}}));
  ASSERT_TRUE(play({{"do", "process_failed"},
                    {"kind", COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED}}));
  ASSERT_TRUE(play({{"do", "full_screen"}, {"on", true}}));
  ASSERT_TRUE(play({{"do", "full_screen"}, {"on", false}}));
  EXPECT_FALSE(play({{"do", "dance"}}));
  ASSERT_TRUE(pump_messages_until([&] { return failures.size() == 2 && full_screen.size() == 2; }));
  EXPECT_EQ(failures, (std::vector<COREWEBVIEW2_PROCESS_FAILED_KIND>{
                          COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED,
                          COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED}));
  EXPECT_EQ(full_screen, (std::vector<BOOL>{TRUE, FALSE}));
  EXPECT_EQ(page().at("reloads"), 1);
}

// A shell that closes the webview from inside a handler gets no later
// event and gives no later answer; its handlers, which hold the webview,
// are let go (the fixture checks every object is gone).
TEST_F(StandInEventsTest, ClosingInsideAHandlerStopsEverythingAfter) {
  int starting = 0;
  int completed = 0;
  ComPtr<ICoreWebView2Controller> controller = made_.controller;
  on(webview(), &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
     [&, controller, held = made_.webview](ICoreWebView2*,
                                           ICoreWebView2NavigationStartingEventArgs*) {
       ++starting;
       return controller->Close();
     });
  on(webview(), &ICoreWebView2::add_NavigationCompleted, &ICoreWebView2::remove_NavigationCompleted,
     [&](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) {
       ++completed;
       return S_OK;
     });
  ASSERT_EQ(webview()->Navigate(L"https://ardesia.example/"), S_OK);
  ASSERT_TRUE(play({{"do", "message"}, {"source", "https://ardesia.example/"}, {"json", "1"}}));
  ASSERT_TRUE(pump_messages_until([&] { return starting == 1; }));
  pump_messages_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(completed, 0);
  const json record = page();
  EXPECT_EQ(record.at("open"), false);
  EXPECT_EQ(record.at("navigations")[0].at("outcome"), "asked");
  EXPECT_TRUE(record.at("requests").empty());
  EXPECT_FALSE(play({{"do", "message"}, {"source", "https://ardesia.example/"}, {"json", "2"}}));
  EventRegistrationToken token{};
  EXPECT_EQ(webview()->add_NavigationCompleted(
                make_handler<ICoreWebView2NavigationCompletedEventHandler>(
                    [](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) { return S_OK; })
                    .Get(),
                &token),
            HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
}

// The browser process ends once every controller of its environment is
// closed, also one still on its way; the environment says so later, on the
// UI thread, to the handlers still added. A controller made after starts
// the browser again.
TEST_F(StandInEventsTest, TheBrowserExitsLaterOnceEveryControllerIsClosed) {
  const auto environment = as<ICoreWebView2Environment5>(made_.environment);
  ASSERT_NE(environment, nullptr);
  struct Exit {
    ICoreWebView2Environment* sender;
    COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND kind;
    UINT32 process;
  };
  std::vector<Exit> exits;
  int removed_heard = 0;
  on(environment.Get(), &ICoreWebView2Environment5::add_BrowserProcessExited,
     &ICoreWebView2Environment5::remove_BrowserProcessExited,
     [&](ICoreWebView2Environment* sender, ICoreWebView2BrowserProcessExitedEventArgs* args) {
       Exit exit{sender, {}, 0};
       args->get_BrowserProcessExitKind(&exit.kind);
       args->get_BrowserProcessId(&exit.process);
       exits.push_back(exit);
       return S_OK;
     });
  EventRegistrationToken removed{};
  ASSERT_EQ(environment->add_BrowserProcessExited(
                make_handler<ICoreWebView2BrowserProcessExitedEventHandler>(
                    [&](ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs*) {
                      ++removed_heard;
                      return S_OK;
                    })
                    .Get(),
                &removed),
            S_OK);
  const auto make_controller = [&](HWND host, ComPtr<ICoreWebView2Controller>& into) {
    return environment->CreateCoreWebView2Controller(
        host, make_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                  [&into](HRESULT, ICoreWebView2Controller* controller) {
                    into = controller;
                    return S_OK;
                  })
                  .Get());
  };
  const auto other_parent = make_parent();
  ComPtr<ICoreWebView2Controller> second;
  ASSERT_EQ(make_controller(other_parent.get(), second), S_OK);
  ASSERT_TRUE(pump_messages_until([&] { return second != nullptr; }));
  ComPtr<ICoreWebView2Controller> on_its_way;
  ASSERT_EQ(make_controller(parent(), on_its_way), S_OK);

  EXPECT_EQ(made_.controller->Close(), S_OK);
  EXPECT_EQ(second->Close(), S_OK);
  ASSERT_TRUE(pump_messages_until([&] { return on_its_way != nullptr; }));
  pump_messages_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(exits.empty()) << "exited with a controller on its way";
  EXPECT_EQ(on_its_way->Close(), S_OK);
  EXPECT_TRUE(exits.empty()) << "raised inside Close";
  ASSERT_TRUE(pump_messages_until([&] { return exits.size() == 1; }));
  EXPECT_EQ(exits[0].sender, made_.environment.Get());
  EXPECT_EQ(exits[0].kind, COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_NORMAL);
  EXPECT_EQ(exits[0].process, GetCurrentProcessId());
  EXPECT_EQ(removed_heard, 1);

  EXPECT_EQ(environment->remove_BrowserProcessExited(removed), S_OK);
  ComPtr<ICoreWebView2Controller> again;
  ASSERT_EQ(make_controller(parent(), again), S_OK);
  ASSERT_TRUE(pump_messages_until([&] { return again != nullptr; }));
  pump_messages_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(exits.size(), 1u) << "exited with a controller open";
  EXPECT_EQ(again->Close(), S_OK);
  ASSERT_TRUE(pump_messages_until([&] { return exits.size() == 2; }));
  EXPECT_EQ(removed_heard, 1);
}

}  // namespace
}  // namespace ardesia::testing
