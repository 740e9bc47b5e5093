#include "platform/windows/hotkeys_win.h"

#include <windows.h>

#include <array>
#include <utility>
#include <vector>

#include "platform/null/hotkeys_null.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

// Scan codes of the US positions of M and V.
// https://learn.microsoft.com/windows/win32/inputdev/about-keyboard-input#scan-codes
constexpr std::array<std::pair<ports::PhysicalKey, unsigned>, 2> kScanCodes{{
    {ports::PhysicalKey::KeyM, 0x32},
    {ports::PhysicalKey::KeyV, 0x2F},
}};

constexpr std::array<std::pair<bool ports::Modifiers::*, unsigned>, 4> kModifierFlags{{
    {&ports::Modifiers::control, MOD_CONTROL},
    {&ports::Modifiers::alt, MOD_ALT},
    {&ports::Modifiers::shift, MOD_SHIFT},
    {&ports::Modifiers::super, MOD_WIN},
}};

// One hot key held by a window, released with this object.
class HotKey {
 public:
  HotKey(HWND window, int id, const ports::Shortcut& shortcut)
      : window_(window), id_(id), shortcut_(shortcut) {}
  ~HotKey() { UnregisterHotKey(window_, id_); }
  HotKey(const HotKey&) = delete;
  HotKey& operator=(const HotKey&) = delete;

  const ports::Shortcut& shortcut() const { return shortcut_; }

 private:
  HWND window_;
  int id_;
  ports::Shortcut shortcut_;
};

class WindowsHotkeys final : public ports::GlobalShortcuts {
 public:
  WindowsHotkeys() : class_(L"ArdesiaHotkeys", &window_procedure) {
    if (!class_.registered()) return;
    // Message-only: never shown, never enumerated, but it gets posted messages.
    // https://learn.microsoft.com/windows/win32/winmsg/window-features#message-only-windows
    window_ = UniqueWindow(CreateWindowExW(0, class_.name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                           nullptr, GetModuleHandleW(nullptr), nullptr));
    if (window_.valid()) {
      SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
  }
  WindowsHotkeys(const WindowsHotkeys&) = delete;
  WindowsHotkeys& operator=(const WindowsHotkeys&) = delete;

  bool usable() const { return window_.valid(); }

  ports::ShortcutStatus status() const override {
    return {ports::ShortcutRoute::KeyGrabs, ports::ShortcutOutcome::Bound, {}};
  }

  void set_handler(Handler handler) override { handler_ = std::move(handler); }

  bool register_shortcut(const ports::Shortcut& shortcut, const ports::ShortcutName&) override {
    const auto key = virtual_key_of(shortcut.key);
    if (!key) return false;
    // Ids are the window's own; 1-based so that id n is hot_keys_[n - 1].
    const int id = static_cast<int>(hot_keys_.size()) + 1;
    if (!RegisterHotKey(window_.get(), id, hotkey_modifiers(shortcut.modifiers), *key)) {
      return false;
    }
    hot_keys_.push_back(std::make_unique<HotKey>(window_.get(), id, shortcut));
    return true;
  }

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
    if (message == WM_HOTKEY) {
      auto* self = reinterpret_cast<WindowsHotkeys*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self != nullptr) self->on_hotkey(static_cast<int>(wparam));
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  void on_hotkey(int id) {
    if (id < 1 || static_cast<std::size_t>(id) > hot_keys_.size() || !handler_) return;
    // A copy: the handler may register more shortcuts and move the list.
    const ports::Shortcut shortcut = hot_keys_[static_cast<std::size_t>(id) - 1]->shortcut();
    handler_(shortcut, ports::KeyState::Pressed);
  }

  WindowClass class_;
  UniqueWindow window_;
  // After the window, so the hot keys are released before it is destroyed.
  std::vector<std::unique_ptr<HotKey>> hot_keys_;
  Handler handler_;
};

}  // namespace

unsigned scan_code_of(ports::PhysicalKey key) {
  for (const auto& [physical, scan_code] : kScanCodes) {
    if (physical == key) return scan_code;
  }
  return 0;
}

std::optional<unsigned> virtual_key_of(ports::PhysicalKey key) {
  const UINT virtual_key = MapVirtualKeyW(scan_code_of(key), MAPVK_VSC_TO_VK_EX);
  if (virtual_key == 0) return std::nullopt;
  return virtual_key;
}

unsigned hotkey_modifiers(const ports::Modifiers& modifiers) {
  // Holding the keys must not repeat the action.
  unsigned flags = MOD_NOREPEAT;
  for (const auto& [member, flag] : kModifierFlags) {
    if (modifiers.*member) flags |= flag;
  }
  return flags;
}

std::unique_ptr<ports::GlobalShortcuts> make_global_shortcuts() {
  auto hotkeys = std::make_unique<WindowsHotkeys>();
  if (!hotkeys->usable()) return std::make_unique<NullHotkeys>();
  return hotkeys;
}

}  // namespace ardesia::platform
