#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "preferenze/preferences_file.h"
#include "unit/aggiornamenti/minisign_tool.h"
#include "unit/menu/menu_fixture.h"

namespace ardesia {
namespace {

using testing::MenuFixture;

const std::string kStorePage = "ms-windows-store://pdp/?productid=9NXXXXXXXXXX";
const std::string kToggleScript =
    "window.dispatchEvent(new CustomEvent('ar-desktop-media',{detail:'toggle'}))";

// A configured updater, so a check visibly asks for the manifest.
Config config_with_updater() {
  Config config = testing::test_config();
  const std::string blob =
      "Ed" + std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8) + std::string(32, 'k');
  config.updater_pubkey =
      testing::base64_encode("untrusted comment: minisign public key 0807060504030201\n" +
                             testing::base64_encode(blob) + "\n");
  return config;
}

// An app whose quick menu is open, with the live preferences registered.
struct OpenMenu : MenuFixture {
  OpenMenu() : MenuFixture(config_with_updater()) {
    app->preferenze.register_loaded({});
    create_menu();
    right_click();
    shell.clock.advance(1000);
    shell.windows.clear_log();
    shell.webviews.clear();
  }
  void action(const std::string& id) {
    ASSERT_EQ(menu_command("menu_azione", {{"id", id}}).kind, CommandOutcome::Kind::Resolved);
  }
  std::filesystem::path preferences_path() {
    return *shell.paths.app_data_dir() / "preferenze.json";
  }
  preferenze::Preferenze stored_preferences() { return preferenze::load_preferenze(shell.paths); }
};

struct ActionCase {
  std::string id;
  bool stays_open;
  std::function<void(OpenMenu&)> check;
};

void expect_nothing_else(OpenMenu& f) {
  EXPECT_TRUE(f.shell.webviews.navigations().empty());
  EXPECT_TRUE(f.shell.opener.opened().empty());
  EXPECT_TRUE(f.shell.lifecycle.exit_codes.empty());
  EXPECT_TRUE(f.shell.http.requests.empty());
  EXPECT_EQ(f.count_in_log("show:main"), 0);
  EXPECT_FALSE(std::filesystem::exists(f.preferences_path()));
}

std::vector<std::pair<std::string, std::string>> main_navigation(const std::string& url) {
  return {{"main", url}};
}

TEST(MenuAzione, DispatcherTable) {
  const std::vector<ActionCase> cases = {
      {"apri", false, [](OpenMenu& f) { EXPECT_EQ(f.count_in_log("show:main"), 1); }},
      {"esci", false,
       [](OpenMenu& f) { EXPECT_EQ(f.shell.lifecycle.exit_codes, std::vector<int>{0}); }},
      {"musica", true,
       [](OpenMenu& f) {
         EXPECT_EQ(f.shell.webviews.scripts_in("main"), std::vector<std::string>{kToggleScript});
       }},
      {"lettore", false,
       [](OpenMenu& f) {
         f.shell.ui.run_all();
         EXPECT_TRUE(f.shell.windows.exists(labels::kLettore));
       }},
      {"aggiorna", false,
       [](OpenMenu& f) {
         ASSERT_EQ(f.shell.http.requests.size(), 1u);
         EXPECT_EQ(f.shell.http.requests[0].url,
                   "https://www.ardesia.example/download/latest.json");
         EXPECT_TRUE(f.shell.opener.opened().empty());
       }},
      {"ricarica", false,
       [](OpenMenu& f) {
         EXPECT_EQ(f.shell.webviews.navigations(),
                   main_navigation("https://www.ardesia.example/?app=desktop"));
         EXPECT_EQ(f.count_in_log("show:main"), 0);  // not brought forward
       }},
      {"store_agg", false,
       [](OpenMenu& f) {
         EXPECT_EQ(f.shell.opener.opened(), std::vector<std::string>{kStorePage});
       }},
      {"pag:/quiz/", false,
       [](OpenMenu& f) {
         EXPECT_EQ(f.shell.webviews.navigations(),
                   main_navigation("https://www.ardesia.example/quiz/"));
         EXPECT_EQ(f.count_in_log("show:main"), 1);
       }},
      {"pag:classifiche/", false,
       [](OpenMenu& f) {
         EXPECT_EQ(f.shell.webviews.navigations(),
                   main_navigation("https://www.ardesia.example/classifiche/"));
       }},
      {"pag:store:", false,
       [](OpenMenu& f) {
         EXPECT_EQ(f.shell.opener.opened(), std::vector<std::string>{kStorePage});
         EXPECT_TRUE(f.shell.webviews.navigations().empty());
       }},
      {"avvio", true,
       [](OpenMenu& f) {
         EXPECT_TRUE(f.shell.autostart.present);
         EXPECT_EQ(f.count_in_log("show:main"), 0);
       }},
      {"pref:voti", true, [](OpenMenu& f) { EXPECT_FALSE(f.stored_preferences().voti); }},
      {"pref:discord", true, [](OpenMenu& f) { EXPECT_FALSE(f.app->preferenze.read().discord); }},
      {"silenzio:2", true, [](OpenMenu& f) { EXPECT_EQ(f.stored_preferences().silenzio, 2); }},
      // Not in the table: the menu closes and nothing else happens.
      {"boh", false, expect_nothing_else},
      {"", false, expect_nothing_else},
      {"APRI", false, expect_nothing_else},
      {"apri ", false, expect_nothing_else},
      {"Musica", false, expect_nothing_else},
      {"pag", false, expect_nothing_else},
      {"PREF:voti", false, expect_nothing_else},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.id);
    OpenMenu f;
    f.action(c.id);
    EXPECT_EQ(f.menu_visible(), c.stays_open);
    const auto scripts = f.menu_scripts();
    if (c.stays_open) {
      // It re-reads its state at once; the menu window is not touched.
      ASSERT_FALSE(scripts.empty());
      EXPECT_EQ(scripts.back(), testing::kAggiorna);
      EXPECT_EQ(f.count_in_log("hide:menu"), 0);
    } else {
      // Closed before the action ran.
      ASSERT_FALSE(f.shell.windows.log().empty());
      EXPECT_EQ(f.shell.windows.log().front(), "hide:menu");
      EXPECT_EQ(scripts, std::vector<std::string>{testing::kChiuso});
    }
    c.check(f);
  }
}

TEST(MenuAzione, StoreEditionUpdatesThroughTheStore) {
  OpenMenu f;
  f.shell.package_identity.name = "Ardesia_8wekyb3d8bbwe";
  f.action("aggiorna");
  EXPECT_EQ(f.shell.opener.opened(), std::vector<std::string>{kStorePage});
  EXPECT_TRUE(f.shell.http.requests.empty());
}

TEST(MenuAzione, SwitchesWriteTheFileEveryTime) {
  OpenMenu f;
  f.action("pref:voti");
  ASSERT_TRUE(std::filesystem::exists(f.preferences_path()));
  std::filesystem::remove(f.preferences_path());
  f.action("pref:voti");
  EXPECT_TRUE(std::filesystem::exists(f.preferences_path()));
  EXPECT_TRUE(f.stored_preferences().voti);  // twice: back as it was

  // An unknown key changes nothing but still rewrites the file and refreshes.
  std::filesystem::remove(f.preferences_path());
  f.shell.webviews.clear();
  f.action("pref:volume");
  EXPECT_EQ(f.stored_preferences(), preferenze::Preferenze{});
  EXPECT_TRUE(std::filesystem::exists(f.preferences_path()));
  EXPECT_EQ(f.menu_scripts(), std::vector<std::string>(2, testing::kAggiorna));
  EXPECT_TRUE(f.menu_visible());
}

TEST(MenuAzione, QuietHoursValues) {
  struct Case {
    std::string value;
    std::optional<int> stored;  // nothing: no change and no write
  };
  const std::vector<Case> cases = {
      {"0", 0},
      {"2", 2},
      {"+2", 2},
      {"3", 3},
      {"7", 7},
      {"255", 255},
      {"0255", 255},
      {"+0", 0},
      {"256", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {"x", std::nullopt},
      {"2x", std::nullopt},
      {" 2", std::nullopt},
      {"2 ", std::nullopt},
      {"++2", std::nullopt},
      {"1.5", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"4294967298", std::nullopt},
      {"\xEF\xBC\x92", std::nullopt},  // full-width digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("silenzio:" + c.value);
    OpenMenu f;
    f.action("silenzio:" + c.value);
    EXPECT_TRUE(f.menu_visible());
    if (c.stored) {
      EXPECT_EQ(f.stored_preferences().silenzio, *c.stored);
      EXPECT_EQ(f.app->preferenze.read().silenzio, *c.stored);
      EXPECT_EQ(f.menu_scripts(), std::vector<std::string>(2, testing::kAggiorna));
    } else {
      EXPECT_FALSE(std::filesystem::exists(f.preferences_path()));
      EXPECT_EQ(f.app->preferenze.read().silenzio, 0);
      // No tray refresh: only the menu's own re-read.
      EXPECT_EQ(f.menu_scripts(), std::vector<std::string>{testing::kAggiorna});
    }
  }
}

TEST(MenuAzione, BadArgumentsAreRejectedWithoutEffect) {
  OpenMenu f;
  for (const Json& args : {Json::object(), Json{{"id", nullptr}}, Json{{"id", 3}},
                           Json{{"id", Json::array({"esci"})}}}) {
    EXPECT_EQ(f.menu_command("menu_azione", args).kind, CommandOutcome::Kind::BadArgument)
        << args.dump();
  }
  EXPECT_TRUE(f.menu_visible());
  EXPECT_TRUE(f.shell.windows.log().empty());
  EXPECT_TRUE(f.shell.lifecycle.exit_codes.empty());
}

TEST(MenuAzione, ActionsReachTheirOwnersWithoutAMainWindow) {
  for (const std::string id : {"apri", "musica", "ricarica", "pag:/quiz/"}) {
    OpenMenu f;
    f.shell.windows.destroy(labels::kMain);
    f.action(id);
    EXPECT_TRUE(f.shell.webviews.navigations().empty()) << id;
    EXPECT_TRUE(f.shell.webviews.scripts_in("main").empty()) << id;
  }
}

}  // namespace
}  // namespace ardesia
