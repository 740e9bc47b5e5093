#include "aggiornamenti/update_services.h"

#include <gtest/gtest.h>

#include <thread>

#include "aggiornamenti/edition.h"
#include "base/labels.h"
#include "fakes/fake_shell.h"
#include "lib/app.h"
#include "lib/command_handlers.h"
#include "unit/aggiornamenti/minisign_tool.h"

namespace ardesia::aggiornamenti {
namespace {

constexpr const char* kFamilyName = "Ardesia.Desktop_8wekyb3d8bbwe";

// A configuration that makes a working updater, so scheduled checks reach the network.
Config test_config() {
  static const testing::MinisignTool tool;
  Config config;
  config.site_origin = "https://ardesia.test";
  config.updater_pubkey = tool.public_key_base64();
  config.store_product_id = "9NARDESIA001";
  return config;
}

class UpdateServices : public ::testing::Test {
 protected:
  UpdateServices() {
    for (const char* label : {labels::kMain, labels::kMenu}) {
      ports::WindowSpec spec;
      spec.label = label;
      shell.windows.create(spec);
    }
  }
  void store_edition() { shell.package_identity.name = kFamilyName; }
  std::size_t manifest_requests() const { return shell.http.requests.size(); }
  std::vector<std::string> update_events() const {
    std::vector<std::string> events;
    for (const auto& script : shell.webviews.scripts_in(labels::kMain)) {
      if (script.find("ar-desktop-update") != std::string::npos) events.push_back(script);
    }
    return events;
  }
  // An open quick menu re-reads its state on every tray refresh.
  int tray_refreshes() const {
    return static_cast<int>(shell.webviews.scripts_in(labels::kMenu).size());
  }
  std::size_t store_prompts() const {
    std::size_t count = 0;
    for (const auto& shown : shell.notifications.shown()) {
      count += shown.toast.title == "C'è una nuova versione di Ardesia";
    }
    return count;
  }
  bool stato_aggiornamento() {
    return commands::stato_aggiornamento(app, CommandArgs("stato_aggiornamento", Json::object()))
        .get<bool>();
  }

  ardesia::testing::FakeShell shell;
  App app{test_config(), shell.ports()};
};

TEST_F(UpdateServices, DirectEditionChecks20SecondsAfterStartThenEvery6Hours) {
  start_update_services(app);
  shell.clock.advance(kFirstUpdateCheckMs - 1);
  EXPECT_EQ(manifest_requests(), 0u) << "not at start";
  shell.clock.advance(1);
  EXPECT_EQ(manifest_requests(), 1u);
  EXPECT_EQ(kUpdateCheckIntervalMs, 21'600'000);
  for (std::size_t checks = 2; checks <= 4; ++checks) {
    shell.clock.advance(kUpdateCheckIntervalMs - 1);
    EXPECT_EQ(manifest_requests(), checks - 1);
    shell.clock.advance(1);
    EXPECT_EQ(manifest_requests(), checks);
  }
  // A check still waiting on the network does not hold the schedule up, and
  // the Store is never asked.
  EXPECT_EQ(shell.http.pending(), 4u);
  EXPECT_EQ(shell.store_updates.pending(), 0u);
  EXPECT_FALSE(stato_aggiornamento());
}

TEST_F(UpdateServices, StoreEditionAsksTheStore15SecondsAfterStartAndNeverChecksItself) {
  store_edition();
  start_update_services(app);
  shell.clock.advance(kFirstStoreCheckMs - 1);
  EXPECT_EQ(shell.store_updates.pending(), 0u);
  shell.clock.advance(1);
  EXPECT_EQ(shell.store_updates.pending(), 1u);
  shell.clock.advance(3 * kUpdateCheckIntervalMs);
  EXPECT_EQ(shell.store_updates.pending(), 1u) << "the next pass waits for the answer";
  EXPECT_EQ(manifest_requests(), 0u);
}

TEST_F(UpdateServices, StoreFlagTellsThePageAndTrayOnlyWhenItChanges) {
  store_edition();
  start_update_services(app);
  shell.clock.advance(kFirstStoreCheckMs);

  struct Pass {
    std::optional<std::size_t> answer;
    bool flag;
    int tray_refreshes;
    std::vector<std::string> events;
    std::size_t prompts;  // Store prompts shown so far
  };
  const std::string raised =
      "window.dispatchEvent(new CustomEvent('ar-desktop-update',{detail:true}))";
  const std::string lowered =
      "window.dispatchEvent(new CustomEvent('ar-desktop-update',{detail:false}))";
  const std::vector<Pass> passes = {
      {0, false, 0, {}, 0},                  // nothing new: no event, no prompt
      {1, true, 1, {raised}, 1},             // an update appears
      {2, true, 1, {raised}, 2},             // still pending: prompt again, no event
      {std::nullopt, true, 1, {raised}, 2},  // Store unreachable: flag kept
      {0, false, 2, {raised, lowered}, 2},   // updated through the Store
  };
  for (std::size_t i = 0; i < passes.size(); ++i) {
    ASSERT_EQ(shell.store_updates.pending(), 1u) << "pass " << i;
    shell.store_updates.answer(passes[i].answer);
    EXPECT_EQ(stato_aggiornamento(), passes[i].flag) << "pass " << i;
    EXPECT_EQ(app.updates.store_update.load(), passes[i].flag) << "pass " << i;
    EXPECT_EQ(tray_refreshes(), passes[i].tray_refreshes) << "pass " << i;
    EXPECT_EQ(update_events(), passes[i].events) << "pass " << i;
    EXPECT_EQ(store_prompts(), passes[i].prompts) << "pass " << i;
    shell.clock.advance(kStoreCheckIntervalMs - 1);
    EXPECT_EQ(shell.store_updates.pending(), 0u) << "3 hours between passes";
    shell.clock.advance(1);
  }
}

TEST_F(UpdateServices, ClickOnTheStorePromptOpensTheStorePage) {
  store_edition();
  start_update_services(app);
  shell.clock.advance(kFirstStoreCheckMs);
  shell.store_updates.answer(1);
  ASSERT_EQ(store_prompts(), 1u);
  ASSERT_TRUE(shell.notifications.activate(0, ""));
  shell.ui.run_all();
  EXPECT_EQ(shell.opener.opened(),
            std::vector<std::string>{"ms-windows-store://pdp/?productid=9NARDESIA001"});
}

TEST_F(UpdateServices, StoreFlagChangeWithoutWindowsIsHarmless) {
  store_edition();
  shell.windows.destroy(labels::kMain);
  shell.windows.destroy(labels::kMenu);
  start_update_services(app);
  shell.clock.advance(kFirstStoreCheckMs);
  shell.store_updates.answer(1);
  EXPECT_TRUE(stato_aggiornamento());
}

TEST_F(UpdateServices, ApriStoreOpensTheStorePageInEitherEdition) {
  for (const bool store : {false, true}) {
    ardesia::testing::FakeShell other;
    if (store) other.package_identity.name = kFamilyName;
    App edition_app(test_config(), other.ports());
    const auto result =
        commands::apri_store(edition_app, CommandArgs("apri_store", Json::object()));
    EXPECT_TRUE(result.is_null());
    EXPECT_EQ(other.opener.opened(),
              std::vector<std::string>{"ms-windows-store://pdp/?productid=9NARDESIA001"});
  }
}

TEST_F(UpdateServices, PackageIdentityIsAskedOnceEvenFromManyThreads) {
  store_edition();
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([this] { EXPECT_TRUE(is_store_edition(app)); });
  for (auto& thread : threads) thread.join();
  shell.package_identity.name.reset();
  EXPECT_EQ(package_identity(app), kFamilyName) << "fixed for the life of the process";
  EXPECT_EQ(shell.package_identity.queries, 1);
}

}  // namespace
}  // namespace ardesia::aggiornamenti
