#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "barra/jump_list.h"
#include "linux/temp_folder.h"
#include "platform/linux/autostart_linux.h"
#include "platform/linux/desktop_entry_linux.h"
#include "platform/linux/scheme_registration_linux.h"

namespace ardesia::platform {
namespace {

namespace fs = std::filesystem;

using ardesia::testing::TempFolder;

std::string read(const fs::path& file) { return read_text_file(file).value_or("<missing>"); }

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(DesktopExecArgument, QuotesEscapesAndDoublesPercent) {
  struct Case {
    std::string argument;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"/usr/bin/ardesia", R"("/usr/bin/ardesia")"},
      {"/opt/My Apps/ardesia", R"("/opt/My Apps/ardesia")"},
      {R"(/a"b)", R"("/a\\"b")"},
      {"/a$HOME", R"("/a\\$HOME")"},
      {"/a`id`", R"("/a\\`id\\`")"},
      {R"(/a\b)", R"("/a\\\\b")"},
      {"/100%/ardesia%u", R"("/100%%/ardesia%%u")"},
      {"/a'b;c&d|e<f>g~h*i?j#k(l)", R"x("/a'b;c&d|e<f>g~h*i?j#k(l)")x"},
      {"/a\tb\nc\rd", R"("/a\tb\nc\rd")"},
      {"/home/s\xc3\xa9/ardesia", "\"/home/s\xc3\xa9/ardesia\""},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop_exec_argument(c.argument), c.written) << c.argument;
}

TEST(MimeappsList, TheSchemeDefaultIsSetAndEverythingElseKept) {
  constexpr const char* kKey = "x-scheme-handler/ardesia";
  constexpr const char* kId = "it.ardesia.desktop.desktop";
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"empty", "",
       "[Default Applications]\nx-scheme-handler/ardesia=it.ardesia.desktop.desktop\n"},
      {"other groups only", "[Added Associations]\ntext/html=firefox.desktop;\n",
       "[Added Associations]\ntext/html=firefox.desktop;\n\n[Default Applications]\n"
       "x-scheme-handler/ardesia=it.ardesia.desktop.desktop\n"},
      {"replaced in place",
       "# mine\n[Default Applications]\ntext/html=firefox.desktop\n"
       "x-scheme-handler/ardesia=altro.desktop\nx-scheme-handler/https=firefox.desktop\n",
       "# mine\n[Default Applications]\ntext/html=firefox.desktop\n"
       "x-scheme-handler/ardesia=it.ardesia.desktop.desktop\n"
       "x-scheme-handler/https=firefox.desktop\n"},
      {"spaces around the key and duplicates",
       "[Default Applications]\nx-scheme-handler/ardesia = a.desktop\n"
       "x-scheme-handler/ardesia=b.desktop\n",
       "[Default Applications]\nx-scheme-handler/ardesia=it.ardesia.desktop.desktop\n"},
      {"added at the end of the group, before the next one",
       "[Default Applications]\ntext/html=f.desktop\n\n[Added Associations]\n"
       "x-scheme-handler/ardesia=altro.desktop;\n",
       "[Default Applications]\ntext/html=f.desktop\n"
       "x-scheme-handler/ardesia=it.ardesia.desktop.desktop\n\n[Added Associations]\n"
       "x-scheme-handler/ardesia=altro.desktop;\n"},
      {"similar keys untouched", "[Default Applications]\nx-scheme-handler/ardesia-app=x.desktop\n",
       "[Default Applications]\nx-scheme-handler/ardesia-app=x.desktop\n"
       "x-scheme-handler/ardesia=it.ardesia.desktop.desktop\n"},
      {"no final newline", "[Default Applications]\ntext/html=f.desktop",
       "[Default Applications]\ntext/html=f.desktop\n"
       "x-scheme-handler/ardesia=it.ardesia.desktop.desktop\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string once = with_default_application(c.before, kKey, kId);
    EXPECT_EQ(once, c.after);
    EXPECT_EQ(with_default_application(once, kKey, kId), once);
  }
}

TEST(MimeappsList, TheDefaultHandlerIsReadFromItsGroupOnly) {
  struct Case {
    const char* name;
    std::string mimeapps;
    std::optional<std::string> handler;
  };
  const std::vector<Case> cases = {
      {"empty", "", std::nullopt},
      {"ours", "[Default Applications]\nx-scheme-handler/ardesia=it.ardesia.desktop.desktop\n",
       "it.ardesia.desktop.desktop"},
      {"first of a list",
       "[Default Applications]\nx-scheme-handler/ardesia = a.desktop;b.desktop;\n", "a.desktop"},
      {"other group", "[Added Associations]\nx-scheme-handler/ardesia=a.desktop;\n", std::nullopt},
      {"other key", "[Default Applications]\nx-scheme-handler/ardesiax=a.desktop\n", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(default_application(c.mimeapps, "x-scheme-handler/ardesia"), c.handler) << c.name;
  }
}

TEST(XdgAutostartEntry, EnableQueryAndDisableOnRealFiles) {
  TempFolder folder("ardesia-xdg-");
  const fs::path entry = folder.root() / "config/autostart/ardesia.desktop";
  XdgAutostart autostart(entry, "Ardesia", "/opt/Le mie app/ardesia");

  EXPECT_EQ(autostart.is_enabled(), false);
  ASSERT_TRUE(autostart.enable());
  EXPECT_EQ(read(entry),
            "[Desktop Entry]\nType=Application\nName=Ardesia\n"
            "Exec=\"/opt/Le mie app/ardesia\" --nascosta\nTerminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
  EXPECT_EQ(autostart.is_enabled(), true);
  EXPECT_TRUE(autostart.enable());  // already there
  EXPECT_TRUE(autostart.disable());
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_EQ(autostart.is_enabled(), false);
  EXPECT_TRUE(autostart.disable());  // nothing left to remove
}

TEST(XdgAutostartEntry, HiddenEntriesAndFailuresReadAsOff) {
  TempFolder folder("ardesia-xdg-");
  const fs::path hidden = folder.root() / "hidden.desktop";
  write(hidden, "[Desktop Entry]\nType=Application\nHidden=true\n");
  EXPECT_EQ(XdgAutostart(hidden, "Ardesia", "/bin/ardesia").is_enabled(), false);

  const fs::path unreadable = folder.root() / "folder.desktop";
  fs::create_directories(unreadable);
  XdgAutostart broken(unreadable, "Ardesia", "/bin/ardesia");
  EXPECT_EQ(broken.is_enabled(), std::nullopt);
  EXPECT_FALSE(broken.enable());

  XdgAutostart nowhere({}, "Ardesia", "/bin/ardesia");
  EXPECT_EQ(nowhere.is_enabled(), std::nullopt);
  EXPECT_FALSE(nowhere.enable());
  EXPECT_FALSE(nowhere.disable());
}

TEST(XdgAutostartEntry, EachDesktopsSwitchReadsAsOff) {
  struct Case {
    const char* name;
    std::string lines;  // after "[Desktop Entry]\n"
    bool enabled;
  };
  const std::vector<Case> cases = {
      {"the app's own", "Type=Application\nX-GNOME-Autostart-enabled=true\n", true},
      {"Hidden", "Type=Application\nHidden=true\n", false},
      {"Hidden, spaced", "Type=Application\nHidden = true \n", false},
      {"Hidden as GLib's 1", "Hidden=1\n", false},
      {"Hidden first", "Hidden=true\nType=Application\n", false},
      {"Hidden=false", "Type=Application\nHidden=false\n", true},
      {"GNOME's switch", "Type=Application\nX-GNOME-Autostart-enabled=false\n", false},
      {"GNOME's switch, spaced", "X-GNOME-Autostart-enabled = false\n", false},
      {"GNOME's switch as GLib's 0", "X-GNOME-Autostart-enabled=0\n", false},
      {"GNOME's switch on", "X-GNOME-Autostart-enabled=true\nHidden=false\n", true},
      {"another key", "X-GNOME-Autostart-enabled-later=false\nX-Hidden=true\n", true},
      {"another group",
       "Type=Application\n\n[Desktop Action x]\nHidden=true\nX-GNOME-Autostart-enabled=false\n",
       true},
  };
  TempFolder folder("ardesia-xdg-");
  const fs::path entry = folder.root() / "ardesia.desktop";
  for (const auto& c : cases) {
    write(entry, "[Desktop Entry]\n" + c.lines);
    EXPECT_EQ(XdgAutostart(entry, "Ardesia", "/bin/ardesia").is_enabled(), c.enabled) << c.name;
  }
}

// The member's entry, as GNOME's switch or the member left it: switching it
// from the app keeps every line but the program and the switches.
TEST(XdgAutostartEntry, SwitchingKeepsTheMembersEdits) {
  const std::string members_lines =
      "# mine\n[Desktop Entry]\nType=Application\nName=Ardesia (mia)\nName[it]=Ardesia\n"
      "Exec=\"/old/place/ardesia\" --nascosta\nTerminal=false\n";
  const std::string action = "\n[Desktop Action x]\nName=X\nExec=x\n";
  struct Case {
    const char* name;
    std::string before;
    bool on;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"GNOME switched it off, the app on",
       members_lines + "X-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-Delay=5\n", true,
       "# mine\n[Desktop Entry]\nType=Application\nName=Ardesia (mia)\nName[it]=Ardesia\n"
       "Exec=\"/opt/ardesia\" --nascosta\nTerminal=false\nX-GNOME-Autostart-enabled=true\n"
       "X-GNOME-Autostart-Delay=5\n"},
      {"another desktop hid it, the app on", members_lines + "Hidden=true\n" + action, true,
       "# mine\n[Desktop Entry]\nType=Application\nName=Ardesia (mia)\nName[it]=Ardesia\n"
       "Exec=\"/opt/ardesia\" --nascosta\nTerminal=false\nX-GNOME-Autostart-enabled=true\n" +
           action},
      {"edited by hand, the app off", members_lines + "X-GNOME-Autostart-Delay=5\n", false,
       members_lines + "X-GNOME-Autostart-Delay=5\nHidden=true\nX-GNOME-Autostart-enabled=false\n"},
      {"no name left, the app on", "[Desktop Entry]\nComment=c\nHidden=true\n", true,
       "[Desktop Entry]\nComment=c\nX-GNOME-Autostart-enabled=true\nType=Application\n"
       "Exec=\"/opt/ardesia\" --nascosta\nName=Ardesia\n"},
  };
  TempFolder folder("ardesia-xdg-");
  const fs::path entry = folder.root() / "autostart/ardesia.desktop";
  XdgAutostart autostart(entry, "Ardesia", "/opt/ardesia");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write(entry, c.before);
    ASSERT_TRUE(c.on ? autostart.enable() : autostart.disable());
    EXPECT_EQ(read(entry), c.after);
    EXPECT_EQ(autostart.is_enabled(), c.on);
  }
}

TEST(XdgAutostartEntry, AnEntryThatIsNoDesktopEntryIsReplacedWhole) {
  TempFolder folder("ardesia-xdg-");
  const fs::path entry = folder.root() / "ardesia.desktop";
  XdgAutostart autostart(entry, "Ardesia", "/opt/ardesia");
  for (const std::string before : {"", "garbage\n", "[Other]\nHidden=true\n"}) {
    write(entry, before);
    ASSERT_TRUE(autostart.enable());
    EXPECT_EQ(read(entry), autostart.entry_text()) << before;
    write(entry, before);
    ASSERT_TRUE(autostart.disable());
    EXPECT_FALSE(fs::exists(entry)) << before;
  }
}

class SchemeRegistrationFiles : public ::testing::Test {
 protected:
  fs::path applications() const { return folder.root() / "data/applications"; }
  fs::path mimeapps() const { return folder.root() / "config/mimeapps.list"; }
  XdgSchemeRegistration registration() const {
    return XdgSchemeRegistration({applications(), mimeapps()}, "it.ardesia.desktop.desktop",
                                 "Ardesia", "/opt/ardesia $1/ardesia");
  }

  TempFolder folder{"ardesia-xdg-"};
};

TEST_F(SchemeRegistrationFiles, WritesTheEntryAndTheUsersDefault) {
  write(mimeapps(), "[Default Applications]\ntext/html=firefox.desktop\n");
  ASSERT_TRUE(registration().register_scheme("ardesia"));
  EXPECT_EQ(read(applications() / "it.ardesia.desktop.desktop"),
            "[Desktop Entry]\nType=Application\nName=Ardesia\n"
            "Exec=\"/opt/ardesia \\\\$1/ardesia\" %u\nMimeType=x-scheme-handler/ardesia;\n"
            "Terminal=false\n");
  EXPECT_EQ(read(mimeapps()),
            "[Default Applications]\ntext/html=firefox.desktop\n"
            "x-scheme-handler/ardesia=it.ardesia.desktop.desktop\n");
}

TEST_F(SchemeRegistrationFiles, EveryStartRenewsTheRegistration) {
  ASSERT_TRUE(registration().register_scheme("ardesia"));
  write(mimeapps(), "[Default Applications]\nx-scheme-handler/ardesia=altro.desktop\n");
  fs::remove(applications() / "it.ardesia.desktop.desktop");
  ASSERT_TRUE(registration().register_scheme("ardesia"));
  EXPECT_TRUE(fs::exists(applications() / "it.ardesia.desktop.desktop"));
  EXPECT_EQ(read(mimeapps()),
            "[Default Applications]\nx-scheme-handler/ardesia=it.ardesia.desktop.desktop\n");
}

TEST_F(SchemeRegistrationFiles, ALinkedListStaysALink) {
  const fs::path kept = folder.root() / "dotfiles/mimeapps.list";
  write(kept, "[Added Associations]\n");
  fs::create_directories(mimeapps().parent_path());
  fs::create_symlink(kept, mimeapps());
  ASSERT_TRUE(registration().register_scheme("ardesia"));
  EXPECT_TRUE(fs::is_symlink(mimeapps()));
  EXPECT_EQ(read(kept),
            "[Added Associations]\n\n[Default Applications]\n"
            "x-scheme-handler/ardesia=it.ardesia.desktop.desktop\n");
}

TEST_F(SchemeRegistrationFiles, AListThatCannotBeReadIsLeftAlone) {
  fs::create_directories(mimeapps());
  EXPECT_FALSE(registration().register_scheme("ardesia"));
  EXPECT_TRUE(fs::is_directory(mimeapps()));
  EXPECT_FALSE(XdgSchemeRegistration({}, "it.ardesia.desktop.desktop", "Ardesia", "/bin/a")
                   .register_scheme("ardesia"));
}

TEST(DesktopActions, TheJumpListTasksBecomeLauncherActions) {
  const auto actions = desktop_actions(barra::jump_tasks("/opt/ardesia/ardesia"));
  struct Expected {
    const char* id;
    const char* name;
    const char* argument;
  };
  const Expected expected[] = {
      {"quiz", "Giochi del giorno", "ardesia://quiz/"},
      {"classifiche", "Classifiche", "ardesia://classifiche/"},
      {"profilo", "Il mio profilo", "ardesia://profilo/"},
      {"notifications", "Notifiche", "ardesia://notifications/"},
  };
  ASSERT_EQ(actions.size(), std::size(expected));
  for (std::size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i].id, expected[i].id);
    EXPECT_EQ(actions[i].name, expected[i].name);
    EXPECT_EQ(actions[i].argument, expected[i].argument);
  }
}

TEST_F(SchemeRegistrationFiles, TheEntryNamesTheIconAndCarriesTheLauncherActions) {
  const std::vector<DesktopAction> actions = {{"quiz", "Giochi del giorno", "ardesia://quiz/"},
                                              {"profilo", "Il mio profilo", "ardesia://profilo/"}};
  XdgSchemeRegistration with_actions({applications(), mimeapps()}, "it.ardesia.desktop.desktop",
                                     "Ardesia", "/opt/ardesia/ardesia", "it.ardesia.desktop",
                                     actions);
  ASSERT_TRUE(with_actions.register_scheme("ardesia"));
  EXPECT_EQ(read(applications() / "it.ardesia.desktop.desktop"),
            "[Desktop Entry]\nType=Application\nName=Ardesia\n"
            "Exec=\"/opt/ardesia/ardesia\" %u\nIcon=it.ardesia.desktop\n"
            "MimeType=x-scheme-handler/ardesia;\nTerminal=false\nActions=quiz;profilo;\n"
            "\n[Desktop Action quiz]\nName=Giochi del giorno\n"
            "Exec=\"/opt/ardesia/ardesia\" \"ardesia://quiz/\"\n"
            "\n[Desktop Action profilo]\nName=Il mio profilo\n"
            "Exec=\"/opt/ardesia/ardesia\" \"ardesia://profilo/\"\n");
  EXPECT_EQ(XdgAutostart({}, "Ardesia", "/opt/ardesia/ardesia", "it.ardesia.desktop").entry_text(),
            "[Desktop Entry]\nType=Application\nName=Ardesia\n"
            "Exec=\"/opt/ardesia/ardesia\" --nascosta\nIcon=it.ardesia.desktop\nTerminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
}

// The installed entry offers the same actions as the one the app writes.
TEST(PackagedDesktopEntry, CarriesTheIconTheSchemeAndTheLauncherActions) {
  const auto packaged = read_text_file(ARDESIA_PACKAGED_DESKTOP_ENTRY);
  ASSERT_TRUE(packaged.has_value());
  EXPECT_NE(packaged->find("\nIcon=it.ardesia.desktop\n"), std::string::npos);
  EXPECT_NE(packaged->find("\nMimeType=x-scheme-handler/ardesia;\n"), std::string::npos);
  EXPECT_NE(packaged->find("\nExec=ardesia %u\n"), std::string::npos);
  const std::string actions =
      with_actions("", desktop_actions(barra::jump_tasks("ardesia")), "ardesia");
  EXPECT_NE(packaged->find("\n" + actions), std::string::npos) << actions;
}

// GLib's launcher (what GNOME's and most panels' menus use) starts each
// action with its link.
TEST_F(SchemeRegistrationFiles, GLibLaunchesEachActionWithItsLink) {
  const fs::path program = folder.root() / "Le mie app/ardesia";
  const fs::path out = folder.root() / "argv.txt";
  write(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + out.string() +
                     ".tmp\" && mv \"" + out.string() + ".tmp\" \"" + out.string() + "\"\n");
  fs::permissions(program, fs::perms::owner_all);
  const auto actions = desktop_actions(barra::jump_tasks(program));
  ASSERT_TRUE(XdgSchemeRegistration({applications(), mimeapps()}, "it.ardesia.desktop.desktop",
                                    "Ardesia", program, "it.ardesia.desktop", actions)
                  .register_scheme("ardesia"));
  const fs::path entry = applications() / "it.ardesia.desktop.desktop";
  for (const auto& action : actions) {
    SCOPED_TRACE(action.id);
    fs::remove(out);
    const std::string command =
        "/usr/bin/python3 -c \"import sys, gi; gi.require_version('Gio', '2.0'); "
        "from gi.repository import Gio; "
        "Gio.DesktopAppInfo.new_from_filename(sys.argv[1]).launch_action(sys.argv[2], None)\" '" +
        entry.string() + "' " + action.id + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(read(out), action.argument + "\n");
  }
}

// GLib's desktop-entry reader (what GNOME and gio launch use) must get back
// the exact program path from the Exec line, reserved characters and all.
TEST(XdgAutostartEntry, GLibLaunchesTheProgramAtAnAwkwardPath) {
  TempFolder folder("ardesia-xdg-");
  const fs::path dir = folder.root() / "Le mie app $HOME `id` \"q\" 's\\b #;&|<>~*?()\tz \xc3\xa9";
  fs::create_directories(dir);
  const fs::path program = dir / "ardesia";
  const fs::path out = folder.root() / "argv.txt";
  write(program, "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                     out.string() + ".tmp\" && mv \"" + out.string() + ".tmp\" \"" + out.string() +
                     "\"\n");
  fs::permissions(program, fs::perms::owner_all);
  const fs::path entry = folder.root() / "autostart/ardesia.desktop";
  ASSERT_TRUE(XdgAutostart(entry, "Ardesia", program).enable());

  const std::string command = "gio launch '" + entry.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(read(out), program.string() + "\n--nascosta\n");
}

}  // namespace
}  // namespace ardesia::platform
