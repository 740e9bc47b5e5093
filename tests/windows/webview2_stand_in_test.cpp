// The stand-in WebView2 engine, loaded as the shell loads WebView2Loader.dll:
// creation of environment, controller and webview, the view's state, closing
// and releasing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include "platform/win32/custom_scheme_win32.h"
#include "platform/win32/environment_options_win32.h"
#include "platform/win32/webview2_handler_win32.h"
#include "windows/webview2_stand_in_fixture.h"

namespace ardesia::testing {
namespace {

using win32::make_handler;
using EnvironmentCreated = ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
using ControllerCreated = ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;

constexpr HRESULT kClosed = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
constexpr HRESULT kBadWindow = HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);

TEST_F(StandInTest, EachCreationCompletesLaterOnTheCallingThread) {
  const DWORD thread = GetCurrentThreadId();
  ComPtr<ICoreWebView2Environment> environment;
  DWORD environment_thread = 0;
  const auto environment_created =
      make_handler<EnvironmentCreated>([&](HRESULT result, ICoreWebView2Environment* made) {
        EXPECT_EQ(result, S_OK);
        environment = made;
        environment_thread = GetCurrentThreadId();
        return S_OK;
      });
  ASSERT_EQ(stand_in().create_environment(nullptr, nullptr, nullptr, environment_created.Get()),
            S_OK);
  EXPECT_EQ(environment, nullptr) << "completed inside the call";
  ASSERT_TRUE(pump_messages_until([&] { return environment != nullptr; }));
  EXPECT_EQ(environment_thread, thread);

  ComPtr<ICoreWebView2Controller> controller;
  DWORD controller_thread = 0;
  const auto controller_created =
      make_handler<ControllerCreated>([&](HRESULT result, ICoreWebView2Controller* made) {
        EXPECT_EQ(result, S_OK);
        controller = made;
        controller_thread = GetCurrentThreadId();
        return S_OK;
      });
  ASSERT_EQ(environment->CreateCoreWebView2Controller(parent(), controller_created.Get()), S_OK);
  EXPECT_EQ(controller, nullptr) << "completed inside the call";
  ASSERT_TRUE(pump_messages_until([&] { return controller != nullptr; }));
  EXPECT_EQ(controller_thread, thread);

  ComPtr<ICoreWebView2> webview;
  ASSERT_EQ(controller->get_CoreWebView2(&webview), S_OK);
  ComPtr<ICoreWebView2Environment> webview_environment;
  ASSERT_EQ(as<ICoreWebView2_2>(webview)->get_Environment(&webview_environment), S_OK);
  EXPECT_EQ(webview_environment, environment);
  ASSERT_EQ(controller->Close(), S_OK);
}

// The versions a shell may ask for answer; a later one does not, as on a
// runtime that is older than the SDK; what is not implemented says so.
TEST_F(StandInTest, AnswersForTheInterfaceVersionsItImplements) {
  const auto made = make_stand_in_webview(parent());
  ASSERT_NE(made.webview, nullptr);
  EXPECT_EQ(query<ICoreWebView2Environment5>(made.environment), S_OK);
  EXPECT_EQ(query<ICoreWebView2Controller2>(made.controller), S_OK);
  EXPECT_EQ(query<ICoreWebView2Controller3>(made.controller), E_NOINTERFACE);
  EXPECT_EQ(query<ICoreWebView2_4>(made.webview), S_OK);
  EXPECT_EQ(query<ICoreWebView2_19>(made.webview), S_OK);
  EXPECT_EQ(query<ICoreWebView2_20>(made.webview), E_NOINTERFACE);
  EXPECT_EQ(made.webview->OpenDevToolsWindow(), E_NOTIMPL);
  made.controller->Close();
}

TEST_F(StandInTest, WritesDownWhatTheEnvironmentWasCreatedWith) {
  const auto options = win32::make_com_object<win32::EnvironmentOptions>();
  options->put_AdditionalBrowserArguments(L"--autoplay-policy=no-user-gesture-required");
  options->put_Language(L"it-IT");
  auto scheme_registration =
      win32::make_com_object<win32::CustomSchemeRegistration>(L"ardesia-app");
  scheme_registration->put_TreatAsSecure(TRUE);
  scheme_registration->put_HasAuthorityComponent(TRUE);
  LPCWSTR origins[] = {L"https://ardesia.example", L"https://www.ardesia.example"};
  scheme_registration->SetAllowedOrigins(2, origins);
  ICoreWebView2CustomSchemeRegistration* schemes[] = {scheme_registration.Get()};
  options->SetCustomSchemeRegistrations(1, schemes);
  const auto made = make_stand_in_webview(parent(), options.Get(), L"C:\\Dati\\Perché\\WebView2");
  ASSERT_NE(made.webview, nullptr);

  const auto page = stand_in().page(stand_in().page_of(made.webview.Get()));
  ASSERT_FALSE(page.is_null());
  const auto browser = stand_in().browser(page.at("browser"));
  EXPECT_EQ(browser.at("user_data_folder"), "C:\\Dati\\Perch\u00e9\\WebView2");
  EXPECT_EQ(browser.at("arguments"), "--autoplay-policy=no-user-gesture-required");
  EXPECT_EQ(browser.at("language"), "it-IT");
  ASSERT_EQ(browser.at("schemes").size(), 1u);
  const auto& scheme = browser.at("schemes")[0];
  EXPECT_EQ(scheme.at("name"), "ardesia-app");
  EXPECT_EQ(scheme.at("treat_as_secure"), true);
  EXPECT_EQ(scheme.at("allowed_origins"),
            nlohmann::json({"https://ardesia.example", "https://www.ardesia.example"}));
  EXPECT_EQ(scheme.at("has_authority_component"), true);
  made.controller->Close();
}

// The runtime lives in a single-threaded apartment: another thread's
// apartment, or none, is refused at once.
TEST_F(StandInTest, RefusesAThreadThatIsNoSingleThreadedApartment) {
  struct Case {
    const char* name;
    std::optional<COINIT> apartment;
    HRESULT expected;
  };
  const Case cases[] = {{"no COM", std::nullopt, CO_E_NOTINITIALIZED},
                        {"multithreaded", COINIT_MULTITHREADED, RPC_E_CHANGED_MODE}};
  for (const Case& test : cases) {
    bool called = false;
    const auto created = make_handler<EnvironmentCreated>([&](HRESULT, ICoreWebView2Environment*) {
      called = true;
      return S_OK;
    });
    HRESULT result = S_OK;
    std::thread([&] {
      if (test.apartment) CoInitializeEx(nullptr, *test.apartment);
      result = stand_in().create_environment(nullptr, nullptr, nullptr, created.Get());
      if (test.apartment) CoUninitialize();
    }).join();
    EXPECT_EQ(result, test.expected) << test.name;
    EXPECT_FALSE(called) << test.name;
  }
  EXPECT_EQ(stand_in().create_environment(nullptr, nullptr, nullptr, nullptr), E_POINTER);
}

TEST_F(StandInTest, AControllerNeedsAWindowUntilItIsMade) {
  const auto made = make_stand_in_webview(parent());
  ASSERT_NE(made.webview, nullptr);
  std::optional<HRESULT> completed;
  const auto controller_created =
      make_handler<ControllerCreated>([&](HRESULT result, ICoreWebView2Controller* controller) {
        completed = result;
        EXPECT_EQ(controller, nullptr);
        return S_OK;
      });

  auto gone = make_parent();
  const HWND gone_window = gone.get();
  gone.reset();
  EXPECT_EQ(made.environment->CreateCoreWebView2Controller(gone_window, controller_created.Get()),
            kBadWindow);

  auto closing = make_parent();
  ASSERT_EQ(made.environment->CreateCoreWebView2Controller(closing.get(), controller_created.Get()),
            S_OK);
  closing.reset();
  ASSERT_TRUE(pump_messages_until([&] { return completed.has_value(); }));
  EXPECT_EQ(*completed, kBadWindow);

  HRESULT other_thread = S_OK;
  std::thread([&] {
    other_thread =
        made.environment->CreateCoreWebView2Controller(parent(), controller_created.Get());
  }).join();
  EXPECT_EQ(other_thread, RPC_E_WRONG_THREAD);
  made.controller->Close();
}

// The runtime is called on its UI thread only: another thread is refused and
// changes nothing.
TEST_F(StandInTest, CallsFromAnotherThreadAreRefused) {
  const auto made = make_stand_in_webview(parent());
  ASSERT_NE(made.webview, nullptr);
  const int page = stand_in().page_of(made.webview.Get());
  const auto handler = make_handler<ICoreWebView2NavigationStartingEventHandler>(
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*) { return S_OK; });
  struct Case {
    const char* name;
    std::function<HRESULT()> call;
  };
  const Case cases[] = {
      {"Navigate", [&] { return made.webview->Navigate(L"https://ardesia.example/"); }},
      {"add_NavigationStarting",
       [&] {
         EventRegistrationToken token{};
         return made.webview->add_NavigationStarting(handler.Get(), &token);
       }},
      {"put_Bounds",
       [&] {
         return made.controller->put_Bounds({0, 0, 50, 50});
       }},
      {"Close", [&] { return made.controller->Close(); }},
  };
  for (const Case& test : cases) {
    HRESULT result = S_OK;
    std::thread([&] { result = test.call(); }).join();
    EXPECT_EQ(result, RPC_E_WRONG_THREAD) << test.name;
  }
  const auto record = stand_in().page(page);
  EXPECT_EQ(record.at("open"), true);
  EXPECT_TRUE(record.at("navigations").empty());
  EXPECT_EQ(record.at("bounds"), nlohmann::json({0, 0, 0, 0}));
  made.controller->Close();
}

// The webview sits in a child window of the parent: bounds, visibility and
// focus are the real window's, and the page writes them down.
TEST_F(StandInTest, TheViewIsAChildWindowWhoseStateThePageKeeps) {
  const auto made = make_stand_in_webview(parent());
  ASSERT_NE(made.webview, nullptr);
  const HWND view = GetWindow(parent(), GW_CHILD);
  ASSERT_NE(view, nullptr);
  const int page = stand_in().page_of(made.webview.Get());

  ASSERT_EQ(made.controller->put_Bounds({10, 20, 310, 220}), S_OK);
  RECT placed{};
  GetWindowRect(view, &placed);
  MapWindowPoints(HWND_DESKTOP, parent(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, 20);
  EXPECT_EQ(placed.right, 310);
  EXPECT_EQ(placed.bottom, 220);
  EXPECT_EQ(stand_in().page(page).at("bounds"), nlohmann::json({10, 20, 310, 220}));

  ASSERT_EQ(made.controller->put_IsVisible(FALSE), S_OK);
  EXPECT_FALSE(GetWindowLongW(view, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(stand_in().page(page).at("visible"), false);

  ASSERT_EQ(made.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC), S_OK);
  EXPECT_EQ(GetFocus(), view);
  EXPECT_EQ(stand_in().page(page).at("focus_moves"),
            nlohmann::json({COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC}));
  made.controller->Close();
}

TEST_F(StandInTest, TakesOnlyTheColoursAndLevelsTheRuntimeTakes) {
  const auto made = make_stand_in_webview(parent());
  ASSERT_NE(made.webview, nullptr);
  const auto controller = as<ICoreWebView2Controller2>(made.controller);
  const auto webview = as<ICoreWebView2_19>(made.webview);
  const int page = stand_in().page_of(made.webview.Get());

  EXPECT_EQ(controller->put_DefaultBackgroundColor({128, 1, 2, 3}), E_INVALIDARG);
  ASSERT_EQ(controller->put_DefaultBackgroundColor({255, 0x1e, 0x1e, 0x2e}), S_OK);
  COREWEBVIEW2_COLOR color{};
  controller->get_DefaultBackgroundColor(&color);
  EXPECT_EQ(color.R, 0x1e);
  EXPECT_EQ(stand_in().page(page).at("background"), nlohmann::json({255, 0x1e, 0x1e, 0x2e}));

  EXPECT_EQ(
      webview->put_MemoryUsageTargetLevel(static_cast<COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL>(7)),
      E_INVALIDARG);
  ASSERT_EQ(webview->put_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW), S_OK);
  EXPECT_EQ(stand_in().page(page).at("memory_level"), COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW);

  EXPECT_EQ(made.controller->put_ZoomFactor(0), E_INVALIDARG);
  made.controller->Close();
}

TEST_F(StandInTest, AClosedWebViewRefusesEverythingAndLeavesNoWindow) {
  const auto made = make_stand_in_webview(parent());
  ASSERT_NE(made.webview, nullptr);
  const int page = stand_in().page_of(made.webview.Get());
  ASSERT_EQ(made.controller->Close(), S_OK);

  EXPECT_EQ(GetWindow(parent(), GW_CHILD), nullptr);
  EXPECT_EQ(stand_in().page(page).at("open"), false);
  EXPECT_EQ(made.controller->put_Bounds({0, 0, 10, 10}), kClosed);
  ComPtr<ICoreWebView2> webview;
  EXPECT_EQ(made.controller->get_CoreWebView2(&webview), kClosed);
  LPWSTR source = nullptr;
  EXPECT_EQ(made.webview->get_Source(&source), kClosed);
  EXPECT_EQ(made.controller->Close(), S_OK);
}

// Let go of without Close, a controller closes its page; a completion still
// on its way keeps what it needs until it is delivered. Every object is
// then gone (the fixture checks).
TEST_F(StandInTest, LettingGoClosesAndReleasesEverything) {
  auto made = make_stand_in_webview(parent());
  ASSERT_NE(made.webview, nullptr);
  const int page = stand_in().page_of(made.webview.Get());
  made.webview.Reset();
  made.controller.Reset();
  EXPECT_EQ(stand_in().page(page).at("open"), false);

  bool second_made = false;
  ASSERT_EQ(made.environment->CreateCoreWebView2Controller(
                parent(), make_handler<ControllerCreated>([&](HRESULT result,
                                                              ICoreWebView2Controller* controller) {
                            second_made = result == S_OK && controller != nullptr;
                            return S_OK;
                          }).Get()),
            S_OK);
  made.environment.Reset();
  ASSERT_TRUE(pump_messages_until([&] { return second_made; }));
}

}  // namespace
}  // namespace ardesia::testing
