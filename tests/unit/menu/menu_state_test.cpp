#include <gtest/gtest.h>

#include "media/media_state.h"
#include "unit/menu/menu_fixture.h"

namespace ardesia {
namespace {

Json stato(testing::MenuFixture& f) {
  const CommandOutcome outcome = f.menu_command("menu_stato");
  EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Resolved);
  return outcome.value;
}

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(MenuStato, ShapeBeforeAnythingHappened) {
  Config config = testing::test_config();
  config.os_name = "windows";
  testing::MenuFixture f(std::move(config));
  const Json expected = Json::parse(R"({
    "nonLette": 0, "store": false, "nuovaVersione": false, "avvio": false,
    "avvioEtichetta": "Avvia con Windows",
    "gruppi": [
      {"id": "ticket", "label": "Ticket", "on": true},
      {"id": "menzioni", "label": "Menzioni e risposte", "on": true},
      {"id": "voti", "label": "Voti e premi", "on": true},
      {"id": "eventi", "label": "Eventi e serate", "on": true},
      {"id": "altro", "label": "Altre notifiche", "on": true}],
    "suoni": true, "silenzio": 0,
    "orari": ["Mai", "Dalle 22 alle 7", "Dalle 23 alle 8", "Da mezzanotte alle 9"],
    "discord": true,
    "musica": {"titolo": "", "artista": "", "suona": false, "copertina": ""},
    "versione": "0.5.5",
    "scorciatoie": "Ctrl+Alt+M: musica · Ctrl+Alt+V: finestra"})");
  const Json actual = stato(f);
  EXPECT_EQ(actual, expected);
  // The same keys in the same order, also inside the nested objects.
  EXPECT_EQ(keys_of(actual), keys_of(expected));
  EXPECT_EQ(keys_of(actual["gruppi"][0]), (std::vector<std::string>{"id", "label", "on"}));
  EXPECT_EQ(keys_of(actual["musica"]),
            (std::vector<std::string>{"titolo", "artista", "suona", "copertina"}));
  EXPECT_TRUE(actual["nonLette"].is_number_unsigned());
  EXPECT_TRUE(actual["silenzio"].is_number_unsigned());
}

TEST(MenuStato, ReadsEveryOwnerAtTheMomentOfTheCall) {
  testing::MenuFixture f;
  preferenze::Preferenze choices;
  choices.voti = false;
  choices.suoni = false;
  choices.discord = false;
  choices.silenzio = 7;
  f.app->preferenze.register_loaded(choices);
  media::accept_report(*f.app,
                       {"Notturno", "Coro", true, "https://cdn.example/c.jpg", 0.5, 0.1, 200});
  f.app->barra.unread.store(99);
  f.app->updates.store_update.store(true);
  f.shell.package_identity.name = "Ardesia_8wekyb3d8bbwe";
  f.shell.startup_task.current = ports::StartupTaskState::EnabledByPolicy;

  const Json actual = stato(f);
  EXPECT_EQ(actual["nonLette"], 99);
  EXPECT_EQ(actual["store"], true);
  EXPECT_EQ(actual["nuovaVersione"], true);
  EXPECT_EQ(actual["avvio"], true);
  EXPECT_EQ(actual["gruppi"][2], (Json{{"id", "voti"}, {"label", "Voti e premi"}, {"on", false}}));
  EXPECT_EQ(actual["gruppi"][0]["on"], true);
  EXPECT_EQ(actual["suoni"], false);
  EXPECT_EQ(actual["silenzio"], 7);
  EXPECT_EQ(actual["discord"], false);
  EXPECT_EQ(actual["musica"], (Json{{"titolo", "Notturno"},
                                    {"artista", "Coro"},
                                    {"suona", true},
                                    {"copertina", "https://cdn.example/c.jpg"}}));
}

TEST(MenuStato, SignInStartOfTheDirectDownloadEdition) {
  testing::MenuFixture f;
  f.shell.autostart.present = true;
  EXPECT_EQ(stato(f)["avvio"], true);
  f.shell.autostart.fail_query = true;
  EXPECT_EQ(stato(f)["avvio"], false);
}

TEST(MenuStato, SignInSwitchIsNamedAfterTheSystem) {
  // [system of the build, label]
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"windows", "Avvia con Windows"},
      {"linux", "Avvia all'accesso"},
  };
  for (const auto& [os, label] : cases) {
    SCOPED_TRACE(os);
    Config config = testing::test_config();
    config.os_name = os;
    testing::MenuFixture f(std::move(config));
    EXPECT_EQ(stato(f)["avvioEtichetta"], label);
  }
}

TEST(MenuStato, OnlyTheMenuPageMayAsk) {
  testing::MenuFixture f;
  const Caller main{"main", "https://www.ardesia.example/"};
  EXPECT_EQ(dispatch_command(*f.app, main, "menu_stato", Json::object()).kind,
            CommandOutcome::Kind::Refused);
  const Caller remote_in_menu{"menu", "https://www.ardesia.example/"};
  EXPECT_EQ(dispatch_command(*f.app, remote_in_menu, "menu_azione", {{"id", "esci"}}).kind,
            CommandOutcome::Kind::Refused);
  EXPECT_TRUE(f.shell.lifecycle.exit_codes.empty());
}

}  // namespace
}  // namespace ardesia
