#include "notifiche/toast_content.h"

#include <gtest/gtest.h>

namespace ardesia::notifiche {
namespace {

using ports::ToastSound;

TEST(ToastContentTest, LaunchPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"/classifiche/", "/classifiche/"},
      {"/", "/"},
      {"", "/notifications/"},
      {"notifications", "/notifications/"},
      {"store:", "store:"},
      {"store:x", "/notifications/"},
      {"STORE:", "/notifications/"},
      {"https://evil.example/", "/notifications/"},
      {"//evil.example", "//evil.example"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(launch_path(path), expected) << path;
}

TEST(ToastContentTest, CleanId) {
  const std::pair<std::string, std::string> cases[] = {
      {"12345", "12345"},
      {"ab c/\xC3\xA4-1", "abc-1"},
      {"A_z-9", "A_z-9"},
      {"\xC3\xA4\xC3\xB6 /.\"<>", ""},
      {"", ""},
      {std::string(100, 'x'), std::string(80, 'x')},
      {std::string(79, 'x') + "/" + "yz", std::string(79, 'x') + "y"},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(clean_id(id), expected) << id;
}

TEST(ToastContentTest, SoundPerGroup) {
  const std::pair<const char*, ToastSound> cases[] = {
      {"menzioni", ToastSound::IM},     {"ticket", ToastSound::Reminder},
      {"eventi", ToastSound::Reminder}, {"voti", ToastSound::SMS},
      {"altro", ToastSound::Default},   {"", ToastSound::Default},
  };
  for (const auto& [group, sound] : cases) {
    EXPECT_EQ(toast_sound(group, true), sound) << group;
    EXPECT_EQ(toast_sound(group, false), ToastSound::Silent) << group;
  }
}

TEST(ToastContentTest, AppIdFollowsThePackageIdentity) {
  EXPECT_EQ(toast_app_id(std::nullopt, "it.ardesia.desktop"), "it.ardesia.desktop");
  EXPECT_EQ(toast_app_id("Ardesia.Desktop_8wekyb3d8bbwe", "it.ardesia.desktop"),
            "Ardesia.Desktop_8wekyb3d8bbwe!App");
}

std::vector<std::pair<std::string, std::string>> actions_of(const ports::Toast& toast) {
  std::vector<std::pair<std::string, std::string>> actions;
  for (const auto& action : toast.actions) actions.emplace_back(action.content, action.arguments);
  return actions;
}

TEST(ToastContentTest, ButtonsDependOnIdAndPath) {
  using Actions = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* path;
    const char* id;
    Actions actions;
  };
  const Case cases[] = {
      {"/forum/1",
       "12345",
       {{"Apri", "apri"}, {"Segna come letta", "letta:12345"}, {"Tra un'ora", "dopo"}}},
      {"/forum/1",
       "ab c/\xC3\xA4-1",
       {{"Apri", "apri"}, {"Segna come letta", "letta:abc-1"}, {"Tra un'ora", "dopo"}}},
      {"/forum/1", "", {{"Apri", "apri"}, {"Tra un'ora", "dopo"}}},
      {"/forum/1", "\xC3\xA4/", {{"Apri", "apri"}, {"Tra un'ora", "dopo"}}},
      {"store:", "", {{"Apri", "apri"}}},
      {"store:", "7", {{"Apri", "apri"}, {"Segna come letta", "letta:7"}}},
      {"", "", {{"Apri", "apri"}, {"Tra un'ora", "dopo"}}},
  };
  for (const auto& test_case : cases) {
    const auto toast = build_toast("id", {"T", "B", test_case.path, "altro", test_case.id}, true);
    EXPECT_EQ(actions_of(toast), test_case.actions) << test_case.path << " " << test_case.id;
  }
}

TEST(ToastContentTest, WindowsDocumentPerGroupAndSound) {
  const std::string head =
      "<toast><visual><binding template=\"ToastGeneric\"><text>Titolo</text><text>Testo</text>"
      "</binding></visual>";
  const std::string actions =
      "<actions><action content=\"Apri\" arguments=\"apri\"/>"
      "<action content=\"Segna come letta\" arguments=\"letta:42\"/>"
      "<action content=\"Tra un&apos;ora\" arguments=\"dopo\"/></actions></toast>";
  struct Case {
    const char* group;
    bool sound;
    const char* audio;
  };
  const Case cases[] = {
      {"menzioni", true, "<audio src=\"ms-winsoundevent:Notification.IM\"/>"},
      {"ticket", true, "<audio src=\"ms-winsoundevent:Notification.Reminder\"/>"},
      {"eventi", true, "<audio src=\"ms-winsoundevent:Notification.Reminder\"/>"},
      {"voti", true, "<audio src=\"ms-winsoundevent:Notification.SMS\"/>"},
      {"altro", true, ""},
      {"voti", false, "<audio silent=\"true\"/>"},
      {"altro", false, "<audio silent=\"true\"/>"},
  };
  for (const auto& [group, sound, audio] : cases) {
    const auto toast =
        build_toast("it.ardesia.desktop", {"Titolo", "Testo", "/x", group, "42"}, sound);
    EXPECT_EQ(toast.xml, head + audio + actions) << group << sound;
    EXPECT_EQ(toast.app_id, "it.ardesia.desktop");
    EXPECT_EQ(toast.title, "Titolo");
    EXPECT_EQ(toast.body, "Testo");
  }
}

TEST(ToastContentTest, SiteTextCannotChangeTheDocument) {
  const auto toast =
      build_toast("id",
                  {"</text><image src=\"x\"/>", std::string("a & b <i>\x01\0", 11) + "\xFF",
                   "store:", "altro", "\"/><action content=\"x"},
                  true);
  EXPECT_EQ(toast.xml,
            "<toast><visual><binding template=\"ToastGeneric\">"
            "<text>&lt;/text&gt;&lt;image src=&quot;x&quot;/&gt;</text>"
            "<text>a &amp; b &lt;i&gt;\xEF\xBF\xBD</text></binding></visual>"
            "<actions><action content=\"Apri\" arguments=\"apri\"/>"
            "<action content=\"Segna come letta\" arguments=\"letta:actioncontentx\"/>"
            "</actions></toast>");
  // The backends that do not read the document get the text itself.
  EXPECT_EQ(toast.title, "</text><image src=\"x\"/>");
}

}  // namespace
}  // namespace ardesia::notifiche
