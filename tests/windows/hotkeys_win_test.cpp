#include "platform/windows/hotkeys_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using ardesia::testing::pump_messages_until;
using ports::KeyState;
using ports::Modifiers;
using ports::PhysicalKey;
using ports::Shortcut;

constexpr Modifiers kCtrlAlt{.control = true, .alt = true};
const Shortcut kCtrlAltM{kCtrlAlt, PhysicalKey::KeyM};
const Shortcut kCtrlAltV{kCtrlAlt, PhysicalKey::KeyV};

struct Heard {
  Shortcut shortcut;
  KeyState state;
  DWORD thread;
  bool operator==(const Heard&) const = default;
};

INPUT key_input(WORD virtual_key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtual_key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Presses the modifiers and the key, then lets go of all, as a hand would.
void press(std::vector<WORD> modifiers, PhysicalKey key) {
  modifiers.push_back(static_cast<WORD>(virtual_key_of(key).value_or(0)));
  std::vector<INPUT> inputs;
  for (const WORD virtual_key : modifiers) inputs.push_back(key_input(virtual_key, false));
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
    inputs.push_back(key_input(*it, true));
  }
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
            inputs.size());
}

// Hot keys and key presses are the whole desktop's: these tests run one at a
// time (the desktop lock of tests/CMakeLists.txt).
class WindowsHotkeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shortcuts_->set_handler([this](const Shortcut& shortcut, KeyState state) {
      heard_.push_back({shortcut, state, GetCurrentThreadId()});
    });
  }

  bool heard_count(std::size_t count) {
    return pump_messages_until([&] { return heard_.size() >= count; });
  }

  std::unique_ptr<ports::GlobalShortcuts> shortcuts_ = make_global_shortcuts();
  std::vector<Heard> heard_;
  const DWORD this_thread_ = GetCurrentThreadId();
};

TEST_F(WindowsHotkeysTest, EachPressReachesTheHandlerOnceOnTheRegisteringThread) {
  ASSERT_TRUE(shortcuts_->register_shortcut(kCtrlAltM, {}));
  ASSERT_TRUE(shortcuts_->register_shortcut(kCtrlAltV, {}));

  press({VK_CONTROL, VK_MENU}, PhysicalKey::KeyV);
  ASSERT_TRUE(heard_count(1));
  press({VK_CONTROL, VK_MENU}, PhysicalKey::KeyM);
  ASSERT_TRUE(heard_count(2));

  // No release in between: Windows reports presses only.
  EXPECT_EQ(heard_, (std::vector<Heard>{{kCtrlAltV, KeyState::Pressed, this_thread_},
                                        {kCtrlAltM, KeyState::Pressed, this_thread_}}));
}

TEST_F(WindowsHotkeysTest, OtherModifiersOnTheSameKeyAreNotTheShortcut) {
  ASSERT_TRUE(shortcuts_->register_shortcut(kCtrlAltM, {}));

  press({VK_CONTROL, VK_SHIFT}, PhysicalKey::KeyM);
  press({VK_CONTROL, VK_MENU, VK_SHIFT}, PhysicalKey::KeyM);
  press({VK_CONTROL, VK_MENU}, PhysicalKey::KeyM);
  ASSERT_TRUE(heard_count(1));

  // The exact combination, pressed last, is the only one heard.
  EXPECT_EQ(heard_, (std::vector<Heard>{{kCtrlAltM, KeyState::Pressed, this_thread_}}));
}

// Another registrar, with its own window on its own thread, holding a
// combination until it is let go. Let go with a plain event: a stop callback
// ending while the worker destroys it has left the worker asleep for good
// with this toolchain's standard library.
class OtherRegistrar {
 public:
  enum class State { Starting, Holds, Refused };

  explicit OtherRegistrar(const Shortcut& shortcut)
      : thread_([this, shortcut] {
          auto holder = make_global_shortcuts();
          state_ = holder->register_shortcut(shortcut, {}) ? State::Holds : State::Refused;
          WaitForSingleObject(let_go_.get(), INFINITE);
        }) {}
  ~OtherRegistrar() { let_go(); }
  OtherRegistrar(const OtherRegistrar&) = delete;
  OtherRegistrar& operator=(const OtherRegistrar&) = delete;

  State settled() {
    pump_messages_until([&] { return state_ != State::Starting; });
    return state_;
  }
  void let_go() {
    if (!thread_.joinable()) return;
    SetEvent(let_go_.get());
    thread_.join();
  }

 private:
  std::atomic<State> state_{State::Starting};
  const UniqueHandle let_go_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::thread thread_;  // last: it uses the members above
};

TEST_F(WindowsHotkeysTest, CombinationHeldElsewhereIsRefusedAndTheOtherStillWorks) {
  OtherRegistrar other(kCtrlAltM);
  ASSERT_EQ(other.settled(), OtherRegistrar::State::Holds);

  EXPECT_FALSE(shortcuts_->register_shortcut(kCtrlAltM, {}));
  EXPECT_TRUE(shortcuts_->register_shortcut(kCtrlAltV, {}));
  press({VK_CONTROL, VK_MENU}, PhysicalKey::KeyV);
  ASSERT_TRUE(heard_count(1));
  EXPECT_EQ(heard_.front().shortcut, kCtrlAltV);

  // Once the other registrar is gone, the combination is free again.
  other.let_go();
  EXPECT_TRUE(shortcuts_->register_shortcut(kCtrlAltM, {}));
}

TEST(HotkeyKeys, PhysicalKeysMapThroughTheirScanCodes) {
  // The expected virtual keys are those of a US layout, which the test desktop has.
  ASSERT_EQ(LOWORD(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0))), 0x0409);
  struct Case {
    PhysicalKey key;
    unsigned scan_code;
    unsigned virtual_key;
  };
  for (const Case& c : {Case{PhysicalKey::KeyM, 0x32, 'M'}, Case{PhysicalKey::KeyV, 0x2F, 'V'}}) {
    EXPECT_EQ(scan_code_of(c.key), c.scan_code);
    EXPECT_EQ(virtual_key_of(c.key), c.virtual_key);
  }
}

TEST(HotkeyKeys, ModifiersBecomeHotKeyFlagsThatNeverRepeat) {
  struct Case {
    Modifiers modifiers;
    unsigned flags;
  };
  for (const Case& c : {
           Case{{}, MOD_NOREPEAT},
           Case{kCtrlAlt, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT},
           Case{{.shift = true}, MOD_SHIFT | MOD_NOREPEAT},
           Case{{.super = true}, MOD_WIN | MOD_NOREPEAT},
           Case{{true, true, true, true},
                MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_WIN | MOD_NOREPEAT},
       }) {
    EXPECT_EQ(hotkey_modifiers(c.modifiers), c.flags);
  }
}

}  // namespace
}  // namespace ardesia::platform
