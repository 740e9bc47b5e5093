// The scheme's keys on the real registry of the current user (Wine's HKCU).
// Each test process registers a scheme name of its own: the tests run side by side.
#include "platform/windows/scheme_registration_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/split_command_line_win.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"
#include "windows/user_registry.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

const std::filesystem::path kProgram =
    L"C:\\Users\\Niccol\u00F2\\AppData\\Local\\Programs\\Ardesia nuova\\Ardesia.exe";

// Watches for the shell's "file associations changed" notice, delivered to a
// message-only window of this thread.
class AssociationNotices {
 public:
  AssociationNotices() {
    seen_ = 0;
    SHChangeNotifyEntry everywhere{nullptr, TRUE};
    registration_ = SHChangeNotifyRegister(window_.get(), SHCNRF_ShellLevel | SHCNRF_InterruptLevel,
                                           SHCNE_ASSOCCHANGED, kMessage, 1, &everywhere);
  }
  ~AssociationNotices() {
    if (registration_ != 0) SHChangeNotifyDeregister(registration_);
  }
  AssociationNotices(const AssociationNotices&) = delete;
  AssociationNotices& operator=(const AssociationNotices&) = delete;

  bool watching() const { return registration_ != 0; }
  bool arrived() const {
    return testing::pump_messages_until([] { return seen_ > 0; });
  }

 private:
  static constexpr UINT kMessage = WM_APP + 1;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kMessage && lparam == SHCNE_ASSOCCHANGED) ++seen_;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  static inline int seen_ = 0;

  const WindowClass class_{L"ArdesiaAssociationNotices", &procedure};
  const UniqueWindow window_{CreateWindowExW(0, class_.name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                             nullptr, GetModuleHandleW(nullptr), nullptr)};
  ULONG registration_ = 0;
};

class RegistrySchemeRegistrationTest : public ::testing::Test {
 protected:
  std::wstring key() const { return L"Software\\Classes\\" + wide_from_utf8(scheme); }
  // A value's text, and whether it is REG_SZ; "<missing>" when it is not there.
  std::wstring text_of(const std::wstring& subkey, const std::wstring& name) const {
    const auto value = testing::raw_value(key() + subkey, name);
    if (!value) return L"<missing>";
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ)) << wide_from_utf8(scheme).size();
    return value->text();
  }
  std::wstring command() const { return text_of(L"\\shell\\open\\command", L""); }

  // "ardesia-prova.ardesia-test-<process>-<random>-<test name>".
  const std::string scheme = "ardesia-prova." + utf8_from_wide(testing::unique_name_of_this_test());
  const testing::UserRegistryCleanup cleanup{{{key(), std::nullopt}}};
  const std::unique_ptr<ports::SchemeRegistration> registration =
      make_registry_scheme_registration("Ardesia", kProgram);
};

TEST_F(RegistrySchemeRegistrationTest, WritesAUrlProtocolThatStartsTheProgram) {
  ASSERT_TRUE(registration->register_scheme(scheme));
  const std::wstring program = kProgram.wstring();
  EXPECT_EQ(text_of(L"", L""), L"URL:Ardesia Protocol");
  EXPECT_EQ(text_of(L"", L"URL Protocol"), L"");
  EXPECT_EQ(text_of(L"\\DefaultIcon", L""), L"\"" + program + L"\",0");
  EXPECT_EQ(command(), L"\"" + program + L"\" --single-argument %1");
}

TEST_F(RegistrySchemeRegistrationTest, TellsTheShellThatAssociationsChanged) {
  const AssociationNotices notices;
  ASSERT_TRUE(notices.watching());
  ASSERT_TRUE(registration->register_scheme(scheme));
  EXPECT_TRUE(notices.arrived());
}

// Windows puts the clicked link in place of %1 as it is, whatever it holds.
TEST_F(RegistrySchemeRegistrationTest, TheLinkReachesTheProgramWholeWhateverItHolds) {
  ASSERT_TRUE(registration->register_scheme(scheme));
  const std::wstring registered = command();
  const std::size_t slot = registered.find(L"%1");
  ASSERT_NE(slot, std::wstring::npos);
  const std::vector<std::wstring> links = {
      L"ardesia://forum?pagina=2",
      L"ardesia://notifications/",
      L"ardesia://cerca?q=due parole",
      L"ardesia://x\" --nascosta \"y",
      L"ardesia://x\" -platformpluginpath \\\\server\\share \"",
      L"ardesia://x\\\" y",
      L"ardesia://fine\\",
      L"ardesia://citt\u00E0/\U0001F3B5",
      L"ardesia://%1 %2",
      L"",
  };
  for (const auto& link : links) {
    std::wstring launched = registered;
    launched.replace(slot, 2, link);
    EXPECT_EQ(split_command_line(launched), (std::vector<std::wstring>{kProgram.wstring(), link}))
        << utf8_from_wide(link);
  }
}

TEST_F(RegistrySchemeRegistrationTest, ARegistrationFromAnotherProgramReplacesTheFormer) {
  ASSERT_TRUE(registration->register_scheme(scheme));
  const std::filesystem::path moved = L"D:\\Programmi\\Ardesia\\Ardesia.exe";
  ASSERT_TRUE(make_registry_scheme_registration("Ardesia", moved)->register_scheme(scheme));
  EXPECT_EQ(text_of(L"\\DefaultIcon", L""), L"\"" + moved.wstring() + L"\",0");
  EXPECT_EQ(command(), L"\"" + moved.wstring() + L"\" --single-argument %1");
  EXPECT_EQ(text_of(L"", L"URL Protocol"), L"");
}

TEST_F(RegistrySchemeRegistrationTest, ANameThatIsNoPlainSchemeIsRefusedAndNothingWritten) {
  const std::string plain = scheme;
  const std::vector<std::string> refused = {
      "",
      "1" + plain,
      "-" + plain,
      "." + plain,
      plain + "\\shell",
      plain + "\\..\\..\\Microsoft\\Windows\\CurrentVersion\\Run",
      plain + " x",
      plain + ":",
      plain + "/x",
      plain + "\xC3\xAC",
      plain + std::string(1, '\0') + "x",
  };
  // Whatever a wrong registration would leave goes with the test, so that one
  // failure does not carry over into the next run.
  std::vector<testing::UserRegistryCleanup::Place> places = {
      {L"Software\\Classes", L"URL Protocol"}};
  for (const auto& name : refused) {
    if (!name.empty()) places.push_back({L"Software\\Classes\\" + wide_from_utf8(name), {}});
  }
  const testing::UserRegistryCleanup written_by_mistake(places);
  for (const auto& name : refused) {
    EXPECT_FALSE(registration->register_scheme(name)) << name;
    if (!name.empty()) {
      EXPECT_FALSE(testing::key_exists(L"Software\\Classes\\" + wide_from_utf8(name))) << name;
    }
  }
  EXPECT_FALSE(testing::key_exists(key()));
  EXPECT_EQ(testing::raw_value(L"Software\\Classes", L"URL Protocol"), std::nullopt);
}

TEST_F(RegistrySchemeRegistrationTest, AProgramWithoutAnAbsolutePathIsNeverWritten) {
  EXPECT_FALSE(
      make_registry_scheme_registration("Ardesia", L"Ardesia.exe")->register_scheme(scheme));
  EXPECT_FALSE(make_registry_scheme_registration("Ardesia", {})->register_scheme(scheme));
  EXPECT_FALSE(testing::key_exists(key()));
}

}  // namespace
}  // namespace ardesia::platform
