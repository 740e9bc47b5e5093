// The Win32 shell's windows on real Wine windows, before any webview: Wine
// has no WebView2 runtime, so the windows are made with no environment and
// their webview calls wait for one.
#include "platform/win32/win32_windows.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "platform/win32/dpi_win32.h"
#include "platform/win32/embedded_files_win32.h"
#include "platform/win32/permissions_win32.h"
#include "platform/win32/window_state_win32.h"
#include "platform/win32/window_style_win32.h"
#include "windows/win_test_support.h"

namespace ardesia::win32 {
namespace {

using ports::WindowEventKind;

ports::WindowSpec spec_of(const std::string& label, bool visible = false) {
  ports::WindowSpec spec;
  spec.label = label;
  spec.url = "index.html";
  spec.title = "Ardesia – è";
  spec.inner_size = {640, 480};
  spec.visible = visible;
  // Shown only when the test asks, whatever was saved.
  spec.restore_visibility = false;
  spec.background = {18, 18, 20, 255};
  return spec;
}

RECT client_of(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

HWND handle_of(const Win32Windows& windows, const std::string& label) {
  return reinterpret_cast<HWND>(windows.native_handle(label).value_or(0));
}

class ShellWindows : public ::testing::Test {
 protected:
  ShellWindows() : windows_(nullptr, nullptr, {}, nullptr, "it.ardesia.desktop") {
    windows_.set_event_sink([this](const ports::WindowEvent& event) {
      heard_.push_back({event.label, event.kind});
      return event.kind == WindowEventKind::CloseRequested && keep_open_;
    });
  }
  std::vector<std::pair<std::string, WindowEventKind>> heard_;
  bool keep_open_ = false;
  Win32Windows windows_;
};

TEST(Win32WindowStyles, FollowTheSpec) {
  struct Case {
    const char* what;
    bool decorations, resizable, always_on_top, skip_taskbar, transparent;
    DWORD style_on, style_off, ex_on, ex_off;
  };
  const Case cases[] = {
      {"main window", true, true, false, false, false, WS_OVERLAPPEDWINDOW, WS_POPUP, 0,
       WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOREDIRECTIONBITMAP},
      {"fixed frame", true, false, false, false, false, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
       WS_THICKFRAME | WS_MAXIMIZEBOX, 0, WS_EX_TOOLWINDOW},
      {"mini player", false, false, true, true, false, WS_POPUP, WS_CAPTION | WS_THICKFRAME,
       WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_EX_NOREDIRECTIONBITMAP},
      {"quick menu", false, false, true, true, true, WS_POPUP, WS_CAPTION | WS_THICKFRAME,
       WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOREDIRECTIONBITMAP, 0},
      {"resizable borderless", false, true, false, false, false, WS_POPUP | WS_THICKFRAME,
       WS_CAPTION, 0, WS_EX_TOOLWINDOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ports::WindowSpec spec;
    spec.decorations = c.decorations;
    spec.resizable = c.resizable;
    spec.always_on_top = c.always_on_top;
    spec.skip_taskbar = c.skip_taskbar;
    spec.transparent = c.transparent;
    const WindowStyles styles = styles_for(spec);
    EXPECT_EQ(styles.style & c.style_on, c.style_on);
    EXPECT_EQ(styles.style & c.style_off, 0u);
    EXPECT_EQ(styles.ex_style & c.ex_on, c.ex_on);
    EXPECT_EQ(styles.ex_style & c.ex_off, 0u);
    // The webview's window never draws over by the host's children.
    EXPECT_NE(styles.style & WS_CLIPCHILDREN, 0u);
  }
}

TEST(EmbeddedFiles, OnlyPlainNamesOfTheAppHostAreServed) {
  // [url, name or "" for none]
  const std::pair<const char*, const char*> cases[] = {
      {"ardesia-app://avvio/index.html?p=/x", "index.html"},
      {"ardesia-app://avvio/page_api.js#top", "page_api.js"},
      {"ardesia-app://avvio/caf%C3%A8.css", "caf\xC3\xA8.css"},
      {"ardesia-app://avvio/", ""},
      {"ardesia-app://avvio/a/b.html", ""},
      {"ardesia-app://avvio/a%2Fb.html", ""},
      {"ardesia-app://avvio/a%5Cb.html", ""},
      {"ardesia-app://avvio/..%2Findex.html", ""},
      {"ardesia-app://avvio/%2E%2E", ""},
      {"ardesia-app://altro/index.html", ""},
      {"https://avvio/index.html", ""},
      {"not a url", ""},
  };
  for (const auto& [url, name] : cases) {
    const auto found = embedded_file_name(url, "ardesia-app", "avvio");
    EXPECT_EQ(found.value_or(""), name) << url;
  }
}

TEST(Permissions, NotificationsForTheSiteOnlyAndNothingElse) {
  const std::string site = "https://www.ardesia.it";
  struct Case {
    COREWEBVIEW2_PERMISSION_KIND kind;
    const char* url;
    bool granted;
  };
  const Case cases[] = {
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "https://www.ardesia.it/giochi", true},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "https://www.ardesia.it:443/", true},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "https://WWW.Ardesia.IT/", true},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "http://www.ardesia.it/", false},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "https://www.ardesia.it:8443/", false},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "https://ardesia.it/", false},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "https://www.ardesia.it.example/", false},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "ardesia-app://avvio/index.html", false},
      {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "", false},
      {COREWEBVIEW2_PERMISSION_KIND_MICROPHONE, "https://www.ardesia.it/", false},
      {COREWEBVIEW2_PERMISSION_KIND_CAMERA, "https://www.ardesia.it/", false},
      {COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION, "https://www.ardesia.it/", false},
      {COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ, "https://www.ardesia.it/", false},
      {COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION, "https://www.ardesia.it/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(permission_granted(c.kind, c.url, site), c.granted) << c.kind << " " << c.url;
  }
}

TEST_F(ShellWindows, AWindowIsMadeOncePerLabelHiddenOrShownWithItsTitle) {
  ASSERT_TRUE(windows_.create(spec_of("main")));
  EXPECT_FALSE(windows_.create(spec_of("main", true)));
  ASSERT_TRUE(windows_.exists("main"));
  const HWND main = handle_of(windows_, "main");
  ASSERT_TRUE(IsWindow(main));
  EXPECT_EQ(windows_.is_visible("main"), false);
  wchar_t title[64] = {};
  GetWindowTextW(main, title, 64);
  EXPECT_STREQ(title, L"Ardesia – è");

  ASSERT_TRUE(windows_.create(spec_of("lettore", true)));
  EXPECT_EQ(windows_.is_visible("lettore"), true);
  EXPECT_NE(handle_of(windows_, "lettore"), main);

  EXPECT_TRUE(windows_.show("main"));
  EXPECT_EQ(windows_.is_visible("main"), true);
  EXPECT_TRUE(windows_.hide("main"));
  EXPECT_EQ(windows_.is_visible("main"), false);
  EXPECT_EQ(windows_.is_fullscreen("main"), false);
}

TEST_F(ShellWindows, SizesAreLogicalInnerSizesAtTheWindowsDpi) {
  ports::WindowSpec framed = spec_of("main");
  framed.min_inner_size = ports::Size{400, 300};
  ports::WindowSpec borderless = spec_of("lettore");
  borderless.decorations = false;
  borderless.resizable = false;
  borderless.inner_size = {320, 180};
  ASSERT_TRUE(windows_.create(framed));
  ASSERT_TRUE(windows_.create(borderless));
  for (const auto& [label, width, height] :
       {std::tuple{"main", 640, 480}, std::tuple{"lettore", 320, 180}}) {
    SCOPED_TRACE(label);
    const HWND window = handle_of(windows_, label);
    const UINT dpi = dpi_of_window(window);
    const RECT client = client_of(window);
    EXPECT_EQ(client.right, physical_from_logical(width, dpi));
    EXPECT_EQ(client.bottom, physical_from_logical(height, dpi));
  }
  // A borderless window is all client area.
  const auto outer = windows_.outer_rect("lettore");
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->width, client_of(handle_of(windows_, "lettore")).right);

  ASSERT_TRUE(windows_.set_inner_size_logical("main", {800, 500}));
  const HWND main = handle_of(windows_, "main");
  const UINT dpi = dpi_of_window(main);
  EXPECT_EQ(client_of(main).right, physical_from_logical(800, dpi));
  EXPECT_EQ(client_of(main).bottom, physical_from_logical(500, dpi));
  // The minimum holds against a smaller size asked of the system.
  SetWindowPos(main, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_GE(client_of(main).right, physical_from_logical(400, dpi));
  EXPECT_GE(client_of(main).bottom, physical_from_logical(300, dpi));
}

TEST_F(ShellWindows, PositionsAreTheOuterRectangleInPhysicalPixels) {
  ASSERT_TRUE(windows_.create(spec_of("main", true)));
  ASSERT_TRUE(windows_.set_outer_position("main", {120, 90}));
  const auto rect = windows_.outer_rect("main");
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->x, 120);
  EXPECT_EQ(rect->y, 90);
  RECT system{};
  GetWindowRect(handle_of(windows_, "main"), &system);
  EXPECT_EQ(rect->width, system.right - system.left);
  EXPECT_EQ(rect->height, system.bottom - system.top);
  const auto monitor = windows_.monitor_of("main");
  ASSERT_TRUE(monitor);
  EXPECT_EQ(windows_.primary()->bounds.width, monitor->bounds.width);
  EXPECT_TRUE(windows_.monitor_at(monitor->bounds.x + 1, monitor->bounds.y + 1));
  EXPECT_FALSE(windows_.monitor_at(-100000, -100000));
}

TEST_F(ShellWindows, FullScreenTakesTheMonitorAndGivesThePlaceAndFrameBack) {
  ASSERT_TRUE(windows_.create(spec_of("main", true)));
  ASSERT_TRUE(windows_.set_outer_position("main", {60, 40}));
  const HWND main = handle_of(windows_, "main");
  const auto before = windows_.outer_rect("main");
  const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
  ASSERT_TRUE(windows_.set_fullscreen("main", true));
  EXPECT_EQ(windows_.is_fullscreen("main"), true);
  const auto monitor = windows_.monitor_of("main");
  const auto full = windows_.outer_rect("main");
  ASSERT_TRUE(monitor && full);
  EXPECT_EQ(*full, monitor->bounds);
  EXPECT_EQ(GetWindowLongPtrW(main, GWL_STYLE) & WS_CAPTION, 0);
  // Twice on is once on: the place saved is still the framed one.
  ASSERT_TRUE(windows_.set_fullscreen("main", true));
  ASSERT_TRUE(windows_.set_fullscreen("main", false));
  EXPECT_EQ(windows_.is_fullscreen("main"), false);
  EXPECT_EQ(windows_.outer_rect("main"), before);
  EXPECT_EQ(GetWindowLongPtrW(main, GWL_STYLE) & WS_CAPTION, style & WS_CAPTION);
}

TEST_F(ShellWindows, TheCloseButtonAsksTheApplicationWhichMayKeepTheWindow) {
  ASSERT_TRUE(windows_.create(spec_of("main", true)));
  const HWND main = handle_of(windows_, "main");
  keep_open_ = true;
  SendMessageW(main, WM_CLOSE, 0, 0);
  testing::pump_messages_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(windows_.exists("main"));
  EXPECT_TRUE(IsWindow(main));

  keep_open_ = false;
  heard_.clear();
  SendMessageW(main, WM_CLOSE, 0, 0);
  // Destroyed after the close message has been answered, never inside it.
  EXPECT_TRUE(windows_.exists("main"));
  ASSERT_TRUE(testing::pump_messages_until([&] { return !IsWindow(main); }));
  EXPECT_FALSE(windows_.exists("main"));
  const std::vector<std::pair<std::string, WindowEventKind>> expected = {
      {"main", WindowEventKind::CloseRequested}, {"main", WindowEventKind::Destroyed}};
  std::vector<std::pair<std::string, WindowEventKind>> closing;
  for (const auto& event : heard_) {
    if (event.second != WindowEventKind::FocusGained &&
        event.second != WindowEventKind::FocusLost) {
      closing.push_back(event);
    }
  }
  EXPECT_EQ(closing, expected);
}

TEST_F(ShellWindows, ADestroyedLabelIsFreeAndEveryCallOnAMissingWindowFails) {
  ASSERT_TRUE(windows_.create(spec_of("menu")));
  const HWND menu = handle_of(windows_, "menu");
  ASSERT_TRUE(windows_.destroy("menu"));
  EXPECT_EQ(IsWindowVisible(menu), FALSE);
  // Gone once the message loop has run.
  EXPECT_TRUE(testing::pump_messages_until([&] { return !IsWindow(menu); }));
  EXPECT_FALSE(windows_.destroy("menu"));
  ASSERT_FALSE(heard_.empty());
  EXPECT_EQ(heard_.back(), std::pair(std::string("menu"), WindowEventKind::Destroyed));
  for (const std::string label : {"menu", "never"}) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(windows_.exists(label));
    EXPECT_FALSE(windows_.show(label));
    EXPECT_FALSE(windows_.hide(label));
    EXPECT_FALSE(windows_.focus(label));
    EXPECT_FALSE(windows_.unminimize(label));
    EXPECT_FALSE(windows_.bring_to_foreground(label));
    EXPECT_FALSE(windows_.set_fullscreen(label, true));
    EXPECT_FALSE(windows_.set_outer_position(label, {0, 0}));
    EXPECT_FALSE(windows_.set_inner_size_logical(label, {10, 10}));
    EXPECT_FALSE(windows_.request_attention(label));
    EXPECT_FALSE(windows_.is_visible(label));
    EXPECT_FALSE(windows_.is_focused(label));
    EXPECT_FALSE(windows_.is_fullscreen(label));
    EXPECT_FALSE(windows_.outer_rect(label));
    EXPECT_FALSE(windows_.native_handle(label));
    EXPECT_FALSE(windows_.monitor_of(label));
    EXPECT_FALSE(windows_.eval(label, "1"));
    EXPECT_FALSE(windows_.navigate(label, "https://www.ardesia.it/"));
  }
  // The label made again is a new window.
  ASSERT_TRUE(windows_.create(spec_of("menu")));
  EXPECT_TRUE(IsWindow(handle_of(windows_, "menu")));
}

TEST_F(ShellWindows, WebviewCallsBeforeTheWebviewExistSucceedAndWait) {
  ASSERT_TRUE(windows_.create(spec_of("main")));
  EXPECT_TRUE(windows_.eval("main", "document.title"));
  EXPECT_TRUE(windows_.navigate("main", "https://www.ardesia.it/giochi"));
  EXPECT_TRUE(windows_.request_attention("main"));
  EXPECT_TRUE(windows_.emit("main", "ar-musica", "{\"play\":true}"));
  // A payload that is not JSON is no event.
  EXPECT_FALSE(windows_.emit("main", "ar-musica", "{play"));
  EXPECT_FALSE(windows_.emit("never", "ar-musica", "{}"));
}

TEST_F(ShellWindows, OtherThreadsReachTheWindowsOnTheirThread) {
  std::future<std::vector<bool>> asked = std::async(std::launch::async, [this] {
    std::vector<bool> answers;
    answers.push_back(windows_.create(spec_of("menu")));
    answers.push_back(windows_.show("menu"));
    answers.push_back(windows_.is_visible("menu").value_or(false));
    answers.push_back(windows_.destroy("menu"));
    answers.push_back(windows_.exists("menu"));
    return answers;
  });
  ASSERT_TRUE(testing::pump_messages_until(
      [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(asked.get(), (std::vector<bool>{true, true, true, true, false}));
}

// The foreground is the whole desktop's: the test holds the desktop lock of
// tests/CMakeLists.txt.
TEST_F(ShellWindows, FocusComesAndGoesWithTheForeground) {
  ASSERT_TRUE(windows_.create(spec_of("main", true)));
  ASSERT_TRUE(windows_.create(spec_of("lettore", true)));
  heard_.clear();
  ASSERT_TRUE(windows_.bring_to_foreground("main"));
  ASSERT_TRUE(testing::pump_messages_until([&] { return windows_.is_focused("main") == true; }));
  EXPECT_EQ(windows_.is_focused("lettore"), false);
  ASSERT_TRUE(windows_.focus("lettore"));
  ASSERT_TRUE(testing::pump_messages_until([&] { return windows_.is_focused("lettore") == true; }));
  const auto heard = [&](const char* label, WindowEventKind kind) {
    return std::find(heard_.begin(), heard_.end(), std::pair(std::string(label), kind)) !=
           heard_.end();
  };
  EXPECT_TRUE(heard("main", WindowEventKind::FocusGained));
  EXPECT_TRUE(heard("main", WindowEventKind::FocusLost));
  EXPECT_TRUE(heard("lettore", WindowEventKind::FocusGained));
}

TEST(ShellWindowStates, ThePlaceMaximisedStateAndVisibilityComeBackNextTime) {
  const testing::TempFolder folder;
  const auto file = folder.path() / L".window-state.json";
  ports::WindowSpec main = spec_of("main", true);
  ports::WindowSpec player = spec_of("lettore", true);
  player.resizable = false;
  std::optional<ports::Rect> main_place;
  std::optional<ports::Rect> player_place;
  {
    WindowStateFile states(file);
    Win32Windows windows(nullptr, nullptr, {}, nullptr, "it.ardesia.desktop");
    windows.set_window_states(&states);
    ASSERT_TRUE(windows.create(main));
    ASSERT_TRUE(windows.create(player));
    ASSERT_TRUE(windows.set_outer_position("main", {130, 70}));
    ASSERT_TRUE(windows.set_inner_size_logical("main", {700, 500}));
    main_place = windows.outer_rect("main");
    ShowWindow(handle_of(windows, "main"), SW_MAXIMIZE);
    ASSERT_TRUE(windows.set_outer_position("lettore", {300, 200}));
    player_place = windows.outer_rect("lettore");
    ASSERT_TRUE(windows.hide("lettore"));
    windows.save_window_states();
  }
  ASSERT_TRUE(std::filesystem::exists(file));

  WindowStateFile states(file);
  Win32Windows windows(nullptr, nullptr, {}, nullptr, "it.ardesia.desktop");
  windows.set_window_states(&states);
  // Both made hidden, the saved visibility deciding.
  main.visible = false;
  main.restore_visibility = true;
  player.visible = false;
  player.restore_visibility = true;
  ASSERT_TRUE(windows.create(main));
  ASSERT_TRUE(windows.create(player));
  EXPECT_EQ(windows.is_visible("main"), true);
  EXPECT_NE(IsZoomed(handle_of(windows, "main")), FALSE);
  ShowWindow(handle_of(windows, "main"), SW_RESTORE);
  EXPECT_EQ(windows.outer_rect("main"), main_place);
  EXPECT_EQ(windows.is_visible("lettore"), false);
  EXPECT_EQ(windows.outer_rect("lettore"), player_place);
}

}  // namespace
}  // namespace ardesia::win32
