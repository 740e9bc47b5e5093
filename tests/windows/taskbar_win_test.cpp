#include "platform/windows/taskbar_win.h"

#include <gtest/gtest.h>

#include <shobjidl.h>
#include <wrl/client.h>

#include <cstdio>
#include <vector>

#include "barra/badge_image.h"
#include "barra/thumb_bar.h"
#include "barra/thumb_icons.h"
#include "platform/windows/icon_win.h"
#include "platform/windows/win_handles.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

using Microsoft::WRL::ComPtr;

LRESULT CALLBACK plain_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

// COM on this thread and a window of our own standing in for the main window.
struct TaskbarTest : ::testing::Test {
  TaskbarTest() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~TaskbarTest() override {
    window.reset();
    CoUninitialize();
  }
  std::int64_t handle() const {
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window.get()));
  }
  ports::ThumbBarEvents recording_events() {
    return {.clicked = [this](unsigned id) { clicks.push_back(id); },
            .recreated = [this] { ++recreations; }};
  }
  bool attach(WindowsTaskbar& taskbar) {
    return taskbar.attach_thumb_bar(handle(), barra::thumb_icons(), recording_events());
  }
  // What the system's own taskbar list answers, asked directly.
  ComPtr<ITaskbarList3> system_list() {
    ComPtr<ITaskbarList3> list;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&list))) ||
        FAILED(list->HrInit())) {
      return nullptr;
    }
    return list;
  }

  WindowClass window_class{L"ArdesiaTaskbarTest", plain_procedure};
  UniqueWindow window = testing::make_popup(window_class.name(), RECT{0, 0, 200, 100});
  std::vector<unsigned> clicks;
  int recreations = 0;
};

TEST_F(TaskbarTest, NothingBeforeTheToolbarIsAttached) {
  WindowsTaskbar taskbar;
  const auto buttons = barra::thumb_buttons(false);
  EXPECT_FALSE(taskbar.add_thumb_buttons(buttons));
  EXPECT_FALSE(taskbar.update_thumb_buttons(buttons));
  EXPECT_FALSE(taskbar.set_badge("main", barra::badge_image(3), 3));
  EXPECT_FALSE(taskbar.clear_badge("main"));
}

TEST_F(TaskbarTest, RefusesAHandleThatIsNoWindow) {
  WindowsTaskbar taskbar;
  EXPECT_FALSE(taskbar.attach_thumb_bar(0, barra::thumb_icons(), recording_events()));
  HWND stale = nullptr;
  {
    const UniqueWindow gone = testing::make_popup(window_class.name(), RECT{0, 0, 10, 10});
    stale = gone.get();
  }
  EXPECT_FALSE(taskbar.attach_thumb_bar(
      static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(stale)), barra::thumb_icons(),
      recording_events()));
  EXPECT_FALSE(taskbar.add_thumb_buttons(barra::thumb_buttons(false)));
}

// The window procedure hands toolbar clicks and the taskbar's "button made"
// message to the application and answers clicks itself.
TEST_F(TaskbarTest, RoutesClicksAndTheButtonCreatedMessage) {
  WindowsTaskbar taskbar;
  if (!system_list()) GTEST_SKIP() << "no taskbar list on this system";
  ASSERT_TRUE(attach(taskbar));

  EXPECT_EQ(SendMessageW(window.get(), WM_COMMAND, MAKEWPARAM(2, THBN_CLICKED), 0), 0);
  EXPECT_EQ(SendMessageW(window.get(), WM_COMMAND, MAKEWPARAM(3, THBN_CLICKED), 0), 0);
  SendMessageW(window.get(), WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);  // not the toolbar's
  EXPECT_EQ(clicks, (std::vector<unsigned>{2, 3}));

  const UINT created = RegisterWindowMessageW(L"TaskbarButtonCreated");
  ASSERT_NE(created, 0u);
  SendMessageW(window.get(), created, 0, 0);
  EXPECT_EQ(recreations, 1);
}

TEST_F(TaskbarTest, ReleasedTaskbarLeavesTheWindowAlone) {
  {
    WindowsTaskbar taskbar;
    if (!system_list()) GTEST_SKIP() << "no taskbar list on this system";
    ASSERT_TRUE(attach(taskbar));
  }
  SendMessageW(window.get(), WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED), 0);
  SendMessageW(window.get(), RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(recreations, 0);
}

// The main window can go before the taskbar object (the shell closes it on
// exit): from then on nothing is attached, though the system's list would
// take the old handle (Wine's answers success for any).
TEST_F(TaskbarTest, WindowDestroyedFirstDetachesTheToolbar) {
  WindowsTaskbar taskbar;
  if (!system_list()) GTEST_SKIP() << "no taskbar list on this system";
  ASSERT_TRUE(attach(taskbar));
  window.reset();

  EXPECT_FALSE(taskbar.add_thumb_buttons(barra::thumb_buttons(false)));
  EXPECT_FALSE(taskbar.update_thumb_buttons(barra::thumb_buttons(true)));
  EXPECT_FALSE(taskbar.set_badge("main", barra::badge_image(3), 3));
  EXPECT_FALSE(taskbar.clear_badge("main"));
}

// Buttons and badge report what the system's taskbar list answers for the
// same calls on a window of the same kind (Wine answers them with success
// without showing anything; a button can be added only once per window, so
// the system is asked about a second window).
TEST_F(TaskbarTest, CallsReportWhatTheTaskbarAnswers) {
  WindowsTaskbar taskbar;
  const ComPtr<ITaskbarList3> list = system_list();
  if (!list) GTEST_SKIP() << "no taskbar list on this system";
  ASSERT_TRUE(attach(taskbar));
  const UniqueWindow other = testing::make_popup(window_class.name(), RECT{0, 0, 200, 100});

  const UniqueIcon badge = icon_from_image(barra::badge_image(3));
  const HRESULT overlay = list->SetOverlayIcon(other.get(), badge.get(), nullptr);
  std::printf("SetOverlayIcon answered 0x%08lX\n", static_cast<unsigned long>(overlay));
  EXPECT_EQ(taskbar.set_badge("main", barra::badge_image(3), 3), SUCCEEDED(overlay));
  EXPECT_EQ(taskbar.clear_badge("main"),
            SUCCEEDED(list->SetOverlayIcon(other.get(), nullptr, nullptr)));

  THUMBBUTTON probe{};
  probe.dwMask = THB_FLAGS;
  probe.iId = 1;
  probe.dwFlags = THBF_ENABLED;
  const HRESULT added = list->ThumbBarAddButtons(other.get(), 1, &probe);
  std::printf("ThumbBarAddButtons answered 0x%08lX\n", static_cast<unsigned long>(added));
  EXPECT_EQ(taskbar.add_thumb_buttons(barra::thumb_buttons(false)), SUCCEEDED(added));
  EXPECT_EQ(taskbar.update_thumb_buttons(barra::thumb_buttons(true)),
            SUCCEEDED(list->ThumbBarUpdateButtons(other.get(), 1, &probe)));
}

TEST(IconFromImage, MakesA32BitIconOrNothing) {
  const UniqueIcon icon = icon_from_image(barra::thumb_icon(ports::ThumbIcon::Bell));
  ASSERT_NE(icon.get(), nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon.get(), &info));
  BITMAP colour{};
  GetObjectW(info.hbmColor, sizeof colour, &colour);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_TRUE(info.fIcon);
  EXPECT_EQ(colour.bmWidth, 32);
  EXPECT_EQ(colour.bmHeight, 32);

  ports::Image short_image = barra::badge_image(1);
  short_image.rgba.pop_back();
  EXPECT_EQ(icon_from_image(short_image).get(), nullptr);
  EXPECT_EQ(icon_from_image(ports::Image{}).get(), nullptr);
}

}  // namespace
}  // namespace ardesia::platform
