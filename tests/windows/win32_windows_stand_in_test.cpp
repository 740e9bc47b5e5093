// The Win32 shell's windows with their webviews, on the stand-in WebView2
// engine beside the tests (loaded the way the program loads the real one):
// what the shell asks of the engine, and how it answers what pages do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "base/embedded_pages.h"
#include "fakes/fake_notifications.h"
#include "platform/win32/dpi_win32.h"
#include "platform/win32/embedded_resources_win32.h"
#include "platform/win32/webview2_handler_win32.h"
#include "platform/win32/win32_windows.h"
#include "platform/windows/wide_text.h"
#include "windows/webview2_stand_in_fixture.h"

namespace ardesia::win32 {
namespace {

using nlohmann::json;
using testing::pump_messages_until;

constexpr char kSite[] = "https://www.ardesia.it";

bool in_site(const std::string& url) { return url.rfind(std::string(kSite) + "/", 0) == 0; }

class ShellOnStandIn : public testing::StandInTest {
 protected:
  ShellOnStandIn()
      : maker_(WebView2Loader::load(), data_.path() / L"WebView2",
               {"--stand-in-arguments", "ardesia-app", kSite}) {}

  void SetUp() override {
    StandInTest::SetUp();
    if (HasFatalFailure()) return;
    MadeEnvironment made = make_environment_now(maker_, std::chrono::seconds(10));
    ASSERT_TRUE(made.environment) << "no environment from the stand-in";
    downloads_.emplace(
        notifications_, "it.ardesia.desktop", [this] { return std::optional(download_folder_); },
        [this](std::function<void()> work) { posted_.push_back(std::move(work)); });
    WebViewSetting setting;
    setting.app_scheme = "ardesia-app";
    setting.app_host = "avvio";
    setting.site_origin = kSite;
    setting.page_api_script = "window.__pageApi = 1;";
    // The program's own pages, from the resources the test program carries.
    setting.files = program_embedded_files();
    setting.downloads = &*downloads_;
    windows_.emplace(made.environment, &maker_, std::move(setting), &notifications_,
                     "it.ardesia.desktop");
  }

  void TearDown() override {
    windows_.reset();
    downloads_.reset();
    posted_.clear();
    StandInTest::TearDown();
  }

  ports::WindowSpec spec_of(const std::string& label, bool visible = true) {
    ports::WindowSpec spec;
    spec.label = label;
    spec.url = "index.html?p=/giochi";
    spec.title = "Ardesia";
    spec.inner_size = {640, 480};
    spec.visible = visible;
    // Shown only when the test asks, whatever was saved.
    spec.restore_visibility = false;
    spec.background = {18, 20, 22, 255};
    spec.init_scripts = {"window.__first = 1;", "window.__second = 2;"};
    spec.allow_navigation = [this](const std::string& url) {
      asked_.push_back(url);
      return url.rfind("ardesia-app://", 0) == 0 || in_site(url);
    };
    spec.load_ended = [this](const std::string& url) { loads_ended_.push_back(url); };
    return spec;
  }

  HWND handle(const std::string& label) const {
    return reinterpret_cast<HWND>(windows_->native_handle(label).value_or(0));
  }

  // The open page of the stand-in hosted in the window, or null.
  json page_in(const std::string& label) const {
    const auto parent = reinterpret_cast<std::int64_t>(handle(label));
    const json snapshot = stand_in().snapshot();
    for (const json& page : snapshot["pages"]) {
      if (page.value("parent_window", std::int64_t{0}) == parent && page.value("open", false)) {
        return page;
      }
    }
    return nullptr;
  }

  // Pumps until the window's page holds `done`; the page as it was then.
  json wait_for(const std::string& label, const std::function<bool(const json&)>& done) {
    json found;
    pump_messages_until([&] {
      found = page_in(label);
      return !found.is_null() && done(found);
    });
    return found;
  }

  json made_and_loaded(const std::string& label) {
    return wait_for(label, [](const json& page) {
      return !page["documents"].empty() && page["navigations"].back()["outcome"] == "completed";
    });
  }

  testing::TempFolder data_;
  std::filesystem::path download_folder_ = data_.path() / L"Scaricati";
  EnvironmentMaker maker_;
  testing::FakeNotifications notifications_;
  std::vector<std::function<void()>> posted_;
  std::optional<Downloads> downloads_;
  std::optional<Win32Windows> windows_;
  std::vector<std::string> asked_;
  std::vector<std::string> loads_ended_;
};

TEST_F(ShellOnStandIn, AWindowGetsItsWebviewWithColourScriptsAndFirstPageInOrder) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  // Asked before the webview exists: carried out once it does, in order.
  EXPECT_TRUE(windows_->eval("main", "early()"));
  EXPECT_TRUE(windows_->navigate("main", "https://www.ardesia.it/classifiche"));
  const json page = wait_for("main", [](const json& p) { return p["documents"].size() >= 2; });
  ASSERT_FALSE(page.is_null());

  const HWND main = handle("main");
  RECT client{};
  GetClientRect(main, &client);
  EXPECT_EQ(page["bounds"], json({client.left, client.top, client.right, client.bottom}));
  EXPECT_EQ(page["background"], json({255, 18, 20, 22}));
  EXPECT_EQ(page["visible"], true);

  const json& documents = page["documents"];
  EXPECT_EQ(documents[0]["uri"], "ardesia-app://avvio/index.html?p=/giochi");
  // The page API first, then the window's scripts, each kept to the top frame.
  const json& scripts = documents[0]["scripts"];
  ASSERT_EQ(scripts.size(), 3u);
  for (const auto& [index, text] :
       {std::pair{0, "window.__pageApi = 1;"}, std::pair{1, "window.__first = 1;"},
        std::pair{2, "window.__second = 2;"}}) {
    const std::string script = scripts[index];
    EXPECT_EQ(script.rfind("if (window.top === window) {", 0), 0u) << script;
    EXPECT_NE(script.find(text), std::string::npos) << script;
  }
  EXPECT_EQ(documents[1]["uri"], "https://www.ardesia.it/classifiche");
  EXPECT_EQ(page["executed"], json({"early()"}));
  // Both loads asked the policy, and both ends were told with the page shown.
  EXPECT_EQ(asked_, (std::vector<std::string>{"ardesia-app://avvio/index.html?p=/giochi",
                                              "https://www.ardesia.it/classifiche"}));
  ASSERT_TRUE(pump_messages_until([&] { return loads_ended_.size() == 2; }));
  EXPECT_EQ(loads_ended_.back(), "https://www.ardesia.it/classifiche");
}

TEST_F(ShellOnStandIn, PageCallsAreJudgedByTheirOwnSourceAndAnswered) {
  std::vector<std::vector<std::string>> calls;
  std::vector<std::string> admissions;
  windows_->set_page_api(
      [&](const std::string& label, const std::string& url, const std::string& command,
          const std::string& args) {
        calls.push_back({label, url, command, args});
        return std::string(R"({"ok":true,"value":7})");
      },
      [&](const std::string&, const std::string& url) {
        admissions.push_back(url);
        return false;
      });
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  const int id = page["id"];
  const std::pair<const char*, const char*> messages[] = {
      {"https://altro.example/", R"({"drag":true})"},
      {"https://www.ardesia.it/giochi", "not json"},
      {"https://www.ardesia.it/giochi", R"({"id":1,"command":"set_unread","args":"{\"n\":3}"})"},
  };
  for (const auto& [source, text] : messages) {
    ASSERT_TRUE(stand_in().play(id, {{"do", "message"}, {"source", source}, {"json", text}}));
  }
  const json answered = wait_for("main", [](const json& p) { return !p["posted"].empty(); });
  ASSERT_FALSE(answered.is_null());
  // The caller is the message's own source; the drag press from a page the
  // window does not admit moved nothing and got no answer.
  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{
                       {"main", "https://www.ardesia.it/giochi", "set_unread", R"({"n":3})"}}));
  EXPECT_EQ(admissions, std::vector<std::string>{"https://altro.example/"});
  EXPECT_EQ(answered["posted"], json::array({json::parse(platform::utf8_from_wide(
                                    reply_message(1, R"({"ok":true,"value":7})")))}));

  ASSERT_TRUE(windows_->emit("main", "ar-musica", R"({"play":true})"));
  const json told = wait_for("main", [](const json& p) { return p["posted"].size() == 2; });
  ASSERT_FALSE(told.is_null());
  EXPECT_EQ(told["posted"][1],
            json::parse(platform::utf8_from_wide(*event_message("ar-musica", R"({"play":true})"))));
}

TEST_F(ShellOnStandIn, ACommandThatClosesItsOwnWindowLetsItGoAfterwards) {
  windows_->set_page_api(
      [&](const std::string& label, const std::string&, const std::string&, const std::string&) {
        // Inside the webview's own message handler.
        EXPECT_TRUE(windows_->destroy(label));
        return std::string(R"({"ok":true,"value":null})");
      },
      [](const std::string&, const std::string&) { return true; });
  ASSERT_TRUE(windows_->create(spec_of("menu")));
  const json page = made_and_loaded("menu");
  ASSERT_FALSE(page.is_null());
  const HWND menu = handle("menu");
  ASSERT_TRUE(
      stand_in().play(page["id"], {{"do", "message"},
                                   {"source", "ardesia-app://avvio/menu.html"},
                                   {"json", R"({"id":1,"command":"chiudi_menu","args":"{}"})"}}));
  ASSERT_TRUE(pump_messages_until([&] { return !IsWindow(menu); }));
  EXPECT_FALSE(windows_->exists("menu"));
  const json snapshot = stand_in().snapshot();
  for (const json& each : snapshot["pages"]) EXPECT_EQ(each["open"], false) << each["id"];
}

TEST_F(ShellOnStandIn, TheNavigationPolicyCancelsWhatItRefuses) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  const int id = page["id"];
  ASSERT_TRUE(stand_in().play(id, {{"do", "navigate"}, {"uri", "https://altro.example/x"}}));
  ASSERT_TRUE(stand_in().play(id, {{"do", "navigate"}, {"uri", "https://www.ardesia.it/profilo"}}));
  const json after = wait_for("main", [](const json& p) {
    const json& n = p["navigations"];
    return n.size() >= 3 && n[n.size() - 2]["outcome"] != "asked" &&
           n.back()["outcome"] == "completed";
  });
  ASSERT_FALSE(after.is_null());
  const json& navigations = after["navigations"];
  EXPECT_EQ(navigations[navigations.size() - 2]["outcome"], "cancelled");
  EXPECT_EQ(after["source"], "https://www.ardesia.it/profilo");
}

TEST_F(ShellOnStandIn, NewWindowsNeverOpenAndInSiteOnesLoadInTheSameWebview) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  const int id = page["id"];
  asked_.clear();
  for (const char* uri :
       {"https://www.ardesia.it/forum", "https://altro.example/", "about:blank"}) {
    ASSERT_TRUE(stand_in().play(id, {{"do", "new_window"}, {"uri", uri}}));
  }
  const json after = wait_for("main", [](const json& p) {
    for (const json& w : p["new_windows"]) {
      if (w["outcome"] == "asked") return false;
    }
    return p["new_windows"].size() == 3 && p["source"] == "https://www.ardesia.it/forum";
  });
  ASSERT_FALSE(after.is_null());
  for (const json& request : after["new_windows"]) {
    EXPECT_EQ(request["outcome"], "handled") << request.dump();
  }
  // The outside address went to the policy, which hands it to the browser;
  // the blank one opened nothing and asked nothing.
  EXPECT_NE(std::find(asked_.begin(), asked_.end(), "https://altro.example/"), asked_.end());
  EXPECT_EQ(std::find(asked_.begin(), asked_.end(), "about:blank"), asked_.end());
}

TEST_F(ShellOnStandIn, PermissionsAreNotificationsForTheSiteOnly) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  const int id = page["id"];
  // [uri, kind, state]
  const std::tuple<const char*, int, int> cases[] = {
      {"https://www.ardesia.it/", COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS,
       COREWEBVIEW2_PERMISSION_STATE_ALLOW},
      {"https://altro.example/", COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS,
       COREWEBVIEW2_PERMISSION_STATE_DENY},
      {"https://www.ardesia.it/", COREWEBVIEW2_PERMISSION_KIND_CAMERA,
       COREWEBVIEW2_PERMISSION_STATE_DENY},
      {"https://www.ardesia.it/", COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION,
       COREWEBVIEW2_PERMISSION_STATE_DENY},
  };
  for (const auto& [uri, kind, state] : cases) {
    ASSERT_TRUE(stand_in().play(id, {{"do", "permission"}, {"uri", uri}, {"kind", kind}}));
  }
  const json after = wait_for("main", [](const json& p) {
    const json& asked = p["permissions"];
    return asked.size() == 4 && std::all_of(asked.begin(), asked.end(), [](const json& a) {
             return a["outcome"] == "answered";
           });
  });
  ASSERT_FALSE(after.is_null());
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(after["permissions"][i]["state"], std::get<2>(cases[i])) << i;
  }
}

TEST_F(ShellOnStandIn, EmbeddedPagesAreServedFromMemoryAndNothingElse) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  const int id = page["id"];
  for (const char* uri : {"ardesia-app://avvio/index.html", "ardesia-app://avvio/manca.js",
                          "ardesia-app://avvio/sub/index.html", "https://www.ardesia.it/app.js"}) {
    ASSERT_TRUE(stand_in().play(id, {{"do", "request"}, {"uri", uri}, {"context", 3}}));
  }
  const json after = wait_for("main", [](const json& p) {
    const json& r = p["requests"];
    return r.size() >= 5 && r.back()["outcome"] != "asked";
  });
  ASSERT_FALSE(after.is_null());
  const json& requests = after["requests"];
  // The first page's own document request, then the four above.
  const std::string index_page(*embedded_page_bytes("index.html"));
  const json& first = requests[requests.size() - 5];
  EXPECT_EQ(first["outcome"], "served");
  EXPECT_EQ(first["status"], 200);
  EXPECT_EQ(first["body"], index_page);
  const json& index = requests[requests.size() - 4];
  EXPECT_EQ(index["status"], 200);
  EXPECT_EQ(index["headers"],
            "Content-Type: " + std::string(embedded_page_type("index.html").value_or("?")));
  EXPECT_EQ(index["body"], index_page);
  for (const std::size_t back : {3u, 2u}) {
    EXPECT_EQ(requests[requests.size() - back]["outcome"], "served");
    EXPECT_EQ(requests[requests.size() - back]["status"], 404);
  }
  EXPECT_EQ(requests.back()["outcome"], "network");
}

TEST_F(ShellOnStandIn, DownloadsGoToTheMembersFolderUnderAFreeName) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  const int id = page["id"];
  std::filesystem::create_directories(download_folder_);
  std::ofstream(download_folder_ / L"foto.jpg") << "già qui";
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(stand_in().play(id, {{"do", "download"},
                                     {"uri", "https://www.ardesia.it/foto.jpg"},
                                     {"result_path", "C:\\users\\x\\Downloads\\foto.jpg"},
                                     {"total_bytes", 100}}));
  }
  const json after = wait_for("main", [](const json& p) {
    const json& d = p["downloads"];
    return d.size() == 2 && d[0]["outcome"] != "asked" && d[1]["outcome"] != "asked";
  });
  ASSERT_FALSE(after.is_null());
  const std::wstring names[] = {L"foto (1).jpg", L"foto (2).jpg"};
  for (std::size_t i = 0; i < 2; ++i) {
    const json& download = after["downloads"][i];
    EXPECT_EQ(download["outcome"], "downloading");
    EXPECT_EQ(download["handled"], true) << "the engine's own download bar showed";
    EXPECT_EQ(
        std::filesystem::path(platform::wide_from_utf8(download["result_path"].get<std::string>())),
        download_folder_ / names[i]);
  }
  EXPECT_TRUE(notifications_.attempts().empty());
}

TEST_F(ShellOnStandIn, ADownloadWithNowhereToGoIsCancelledAndSaysWhere) {
  // A file where the folder should be: it cannot be made.
  std::ofstream(download_folder_) << "not a folder";
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  ASSERT_TRUE(stand_in().play(page["id"], {{"do", "download"},
                                           {"uri", "https://www.ardesia.it/a.pdf"},
                                           {"result_path", "C:\\x\\a.pdf"}}));
  const json after = wait_for("main", [](const json& p) {
    return p["downloads"].size() == 1 && p["downloads"][0]["outcome"] != "asked";
  });
  ASSERT_FALSE(after.is_null());
  EXPECT_EQ(after["downloads"][0]["outcome"], "cancelled");
  ASSERT_EQ(notifications_.attempts().size(), 1u);
  EXPECT_EQ(notifications_.attempts()[0].title, "Download non salvato");
  EXPECT_NE(notifications_.attempts()[0].body.find("a.pdf"), std::string::npos);
}

TEST_F(ShellOnStandIn, AHiddenWindowsWebviewIsUndrawnAtTheLowMemoryLevel) {
  ASSERT_TRUE(windows_->create(spec_of("lettore", false)));
  const auto level_is = [&](bool visible, int level) {
    return !wait_for("lettore", [&](const json& p) {
              return p["visible"] == visible && p["memory_level"] == level;
            }).is_null();
  };
  EXPECT_TRUE(level_is(false, COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW));
  ASSERT_TRUE(windows_->show("lettore"));
  EXPECT_TRUE(level_is(true, COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL));
  ASSERT_TRUE(windows_->hide("lettore"));
  EXPECT_TRUE(level_is(false, COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW));
  ASSERT_TRUE(windows_->show("lettore"));
  ShowWindow(handle("lettore"), SW_MINIMIZE);
  EXPECT_TRUE(level_is(false, COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW));
  ASSERT_TRUE(windows_->unminimize("lettore"));
  EXPECT_TRUE(level_is(true, COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL));
}

TEST_F(ShellOnStandIn, ARendererLostIsReloadedWithANotice) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  ASSERT_TRUE(stand_in().play(page["id"],
                              {{"do", "process_failed"},
                               {"kind", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED}}));
  const json after = wait_for("main", [](const json& p) { return p["reloads"] == 1; });
  ASSERT_FALSE(after.is_null());
  EXPECT_EQ(after["id"], page["id"]);
  ASSERT_TRUE(pump_messages_until([&] { return notifications_.attempts().size() == 1; }));
  EXPECT_EQ(notifications_.attempts()[0].title, "Pagina ricaricata");
}

// The loop rule both shells share (RendererLosses): the third loss within a
// minute shows the retry page, whose button loads the lost page again.
TEST_F(ShellOnStandIn, LossesInARowGetTheRetryPageWhoseButtonLoadsThePageAgain) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  const json page = made_and_loaded("main");
  ASSERT_FALSE(page.is_null());
  const std::string first = page["source"];
  const auto settled_after = [&](int reloads) {
    return wait_for("main", [&](const json& p) {
      return p["reloads"] == reloads && p["navigations"].back()["outcome"] == "completed";
    });
  };
  const json lost = {{"do", "process_failed"},
                     {"kind", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED}};
  for (const int reloads : {1, 2}) {
    ASSERT_TRUE(stand_in().play(page["id"], lost));
    ASSERT_FALSE(settled_after(reloads).is_null()) << reloads;
  }
  ASSERT_TRUE(stand_in().play(page["id"], lost));
  const json retry = wait_for("main", [](const json& p) {
    return p["source"].get<std::string>().starts_with("data:text/html") &&
           p["navigations"].back()["outcome"] == "completed";
  });
  ASSERT_FALSE(retry.is_null());
  EXPECT_EQ(retry["reloads"], 2);
  ASSERT_TRUE(pump_messages_until([&] { return notifications_.attempts().size() == 2; }));

  ASSERT_TRUE(
      stand_in().play(page["id"], {{"do", "navigate"}, {"uri", "https://riprova.invalid/"}}));
  const json back = wait_for("main", [&](const json& p) {
    return p["source"] == first && p["navigations"].back()["outcome"] == "completed";
  });
  ASSERT_FALSE(back.is_null());
  const json& navigations = back["navigations"];
  EXPECT_EQ(navigations[navigations.size() - 2]["uri"], "https://riprova.invalid/");
  EXPECT_EQ(navigations[navigations.size() - 2]["outcome"], "cancelled");
  EXPECT_EQ(notifications_.attempts().size(), 2u) << "the retry page and the retry are not told";
}

TEST_F(ShellOnStandIn, ABrowserLostIsMadeAgainWithEveryWindowOnItsLastPage) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  ASSERT_TRUE(windows_->create(spec_of("lettore")));
  ASSERT_FALSE(made_and_loaded("lettore").is_null());
  ASSERT_TRUE(windows_->navigate("main", "https://www.ardesia.it/giochi"));
  const json before = wait_for(
      "main", [](const json& p) { return p["source"] == "https://www.ardesia.it/giochi"; });
  ASSERT_FALSE(before.is_null());
  const int browsers = static_cast<int>(stand_in().snapshot()["browsers"].size());
  ASSERT_TRUE(stand_in().play(before["id"],
                              {{"do", "process_failed"},
                               {"kind", COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED}}));
  const json after = wait_for("main", [&](const json& p) {
    return p["id"] != before["id"] && p["source"] == "https://www.ardesia.it/giochi";
  });
  ASSERT_FALSE(after.is_null());
  const json lettore =
      wait_for("lettore", [&](const json& p) { return p["browser"] == after["browser"]; });
  ASSERT_FALSE(lettore.is_null());
  EXPECT_EQ(static_cast<int>(stand_in().snapshot()["browsers"].size()), browsers + 1);
  EXPECT_EQ(lettore["source"], "ardesia-app://avvio/index.html?p=/giochi");
  // Calls go to the new webview.
  ASSERT_TRUE(windows_->eval("main", "after()"));
  EXPECT_FALSE(
      wait_for("main", [](const json& p) { return p["executed"] == json({"after()"}); }).is_null());
}

// Before a restart: every webview is closed, one still on its way too, and
// the end is told once, later, when the browser process has exited; its
// handler goes then (with it what it holds), and no webview is made after.
TEST_F(ShellOnStandIn, EndingTheBrowserClosesEveryWebviewAndTellsOnceItExited) {
  ASSERT_TRUE(windows_->create(spec_of("main")));
  ASSERT_TRUE(windows_->create(spec_of("lettore")));
  const json main = made_and_loaded("main");
  ASSERT_FALSE(main.is_null());
  ASSERT_FALSE(made_and_loaded("lettore").is_null());
  ASSERT_TRUE(windows_->create(spec_of("menu")));  // its webview is on its way
  const auto pages_of_browser = [this, browser = main["browser"]] {
    json pages = json::array();
    const json snapshot = stand_in().snapshot();
    for (const json& page : snapshot["pages"]) {
      if (page["browser"] == browser) pages.push_back(page);
    }
    return pages;
  };

  // What the browser's exit is heard by before the shell hears it.
  bool exited = false;
  Microsoft::WRL::ComPtr<ICoreWebView2Environment5> environment;
  ASSERT_EQ(windows_->environment()->QueryInterface(IID_PPV_ARGS(&environment)), S_OK);
  const auto exit_heard = EventRegistration::add(
      environment.Get(), &ICoreWebView2Environment5::add_BrowserProcessExited,
      &ICoreWebView2Environment5::remove_BrowserProcessExited,
      make_handler<ICoreWebView2BrowserProcessExitedEventHandler>(
          [&](ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs*) {
            exited = true;
            return S_OK;
          }));
  ASSERT_TRUE(exit_heard.active());
  environment.Reset();

  int ended = 0;
  bool exited_when_ended = false;
  json pages_when_ended;
  // Held only by what the shell keeps of `ended`.
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watched = held;
  windows_->end_browser([&, held = std::move(held)] {
    ++ended;
    exited_when_ended = exited;
    pages_when_ended = pages_of_browser();
  });
  // A second end while the first waits has no browser left to wait for.
  int ended_again = 0;
  windows_->end_browser([&] { ++ended_again; });
  EXPECT_EQ(ended, 0) << "told inside the call";
  ASSERT_TRUE(pump_messages_until([&] { return ended == 1 && ended_again == 1; }));
  EXPECT_TRUE(exited_when_ended) << "told before the browser exited";
  EXPECT_EQ(pages_when_ended.size(), 3u) << "told before the webview on its way came";
  for (const json& page : pages_when_ended) EXPECT_EQ(page["open"], false) << page["id"];
  pump_messages_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(ended_again, 1);
  EXPECT_TRUE(watched.expired()) << "the exit handler is still added";

  const auto all_pages = [this] { return stand_in().snapshot()["pages"].size(); };
  const auto pages_before = all_pages();
  ASSERT_TRUE(windows_->create(spec_of("altra")));
  ASSERT_TRUE(windows_->eval("altra", "later()"));
  pump_messages_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(all_pages(), pages_before) << "a webview made after the end";
}

// Without an environment there is no browser to wait for: told at once,
// from the message loop.
TEST_F(ShellOnStandIn, EndingWithoutAnEnvironmentTellsAtOnceFromTheLoop) {
  Win32Windows alone(nullptr, nullptr, {}, nullptr, "it.ardesia.desktop");
  int ended = 0;
  alone.end_browser([&] { ++ended; });
  EXPECT_EQ(ended, 0);
  ASSERT_TRUE(pump_messages_until([&] { return ended == 1; }));
}

}  // namespace
}  // namespace ardesia::win32
