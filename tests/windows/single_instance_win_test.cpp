// The program's single instance in plain Win32: the claim and the server
// together, in this process and across processes of the claimant helper.
// Each test has an identifier of its own, so its lock file and pipe meet no
// other test's.
#include "platform/windows/single_instance_win.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"
#include "claimant_process.h"
#include "fakes/fake_ui_thread.h"
#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using namespace std::chrono_literals;
using testing::ClaimantProcess;
using testing::FakeUiThread;

constexpr auto kBound = 20s;

Launch launch_with(const std::string& marker) {
  return launch_here(
      {"C:\\Programmi\\Ardesia\\ardesia.exe", "ardesia://forum/citt\xC3\xA0", marker});
}

// The launches an instance's server delivers, and on which thread.
struct Received {
  std::vector<Launch> launches;
  std::set<DWORD> threads;
  std::function<void(Launch)> listener() {
    return [this](Launch launch) {
      threads.insert(GetCurrentThreadId());
      launches.push_back(std::move(launch));
    };
  }
};

TEST(SingleInstanceWin, OneInstanceTakesTheLaterLaunchesAndItsLockGoesWithIt) {
  const std::string identifier = testing::unique_instance_identifier();
  FakeUiThread ui;
  Received received;
  auto first = std::make_unique<SingleInstance>(identifier);
  ASSERT_EQ(first->claim(launch_with("primo")), InstanceRole::Primary);

  // Locked, not listening yet: a later claim waits for the instance, and
  // gives up at its bound without becoming one.
  SingleInstance later(identifier);
  EXPECT_EQ(later.claim(launch_with("troppo presto"), 300ms), InstanceRole::Unreachable);

  auto server = first->listen(ui, received.listener());
  ASSERT_TRUE(server);
  EXPECT_EQ(later.claim(launch_with("secondo")), InstanceRole::HandedOver);
  ASSERT_TRUE(ui.wait_for_pending(1, kBound));
  // Posted to the UI thread, not run on the pipe's.
  EXPECT_TRUE(received.launches.empty());
  ui.run_all();
  ASSERT_EQ(received.launches.size(), 1u);
  EXPECT_EQ(received.launches[0].arguments, launch_with("secondo").arguments);
  EXPECT_EQ(received.launches[0].working_dir, launch_with("secondo").working_dir);
  EXPECT_EQ(received.threads, std::set<DWORD>{GetCurrentThreadId()});

  // Exiting: no longer listening, still locked.
  server.reset();
  EXPECT_EQ(SingleInstance(identifier).claim(launch_with("in chiusura"), 300ms),
            InstanceRole::Unreachable);
  // Gone: the next claim is the instance, and can listen on the same pipe.
  first.reset();
  SingleInstance next(identifier);
  EXPECT_EQ(next.claim(launch_with("dopo")), InstanceRole::Primary);
  EXPECT_TRUE(next.listen(ui, received.listener()));
}

TEST(SingleInstanceWin, AnInstanceStillStartingGetsTheLaunchOnceItListens) {
  const std::string identifier = testing::unique_instance_identifier();
  FakeUiThread ui;
  Received received;
  SingleInstance first(identifier);
  ASSERT_EQ(first.claim(launch_with("primo")), InstanceRole::Primary);
  auto later = std::async(std::launch::async, [&identifier] {
    return SingleInstance(identifier).claim(launch_with("in attesa"));
  });
  const auto server = first.listen(ui, received.listener());
  ASSERT_TRUE(server);
  ASSERT_EQ(later.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(later.get(), InstanceRole::HandedOver);
  ASSERT_TRUE(ui.wait_for_pending(1, kBound));
  ui.run_all();
  ASSERT_EQ(received.launches.size(), 1u);
  EXPECT_EQ(received.launches[0].arguments.back(), "in attesa");
}

// The arguments of a primary claimant's "launch [...]" line; none when the
// line is something else.
std::vector<std::string> launched_arguments(const std::string& line) {
  if (!line.starts_with("launch ")) return {};
  return Json::parse(line.substr(7)).get<std::vector<std::string>>();
}

TEST(SingleInstanceWin, ALaterProcessHandsItsLaunchToTheRunningOneAndEnds) {
  const std::string identifier = testing::unique_instance_identifier();
  ClaimantProcess primary(identifier, {"ardesia://primo"});
  ASSERT_TRUE(primary.started());
  primary.resume();
  ASSERT_EQ(primary.read_line(kBound), "primary");
  const std::vector<std::vector<std::string>> launches = {
      {"ardesia://azione/lettore/"},
      {},  // the Start menu: the program path alone
      {"ardesia://forum?pagina=2", "ardesia://notifications/"},
      {"--nascosta"},
  };
  for (const auto& arguments : launches) {
    const std::string what = Json(arguments).dump();
    ClaimantProcess later(identifier, arguments);
    ASSERT_TRUE(later.started()) << what;
    later.resume();
    EXPECT_EQ(later.wait_exit(kBound), 0u) << what;
    // It printed nothing: it never became an instance.
    EXPECT_EQ(later.read_line(kBound), std::nullopt) << what;
    const auto line = primary.read_line(kBound);
    ASSERT_TRUE(line) << what;
    const auto delivered = launched_arguments(*line);
    ASSERT_EQ(delivered.size(), arguments.size() + 1) << *line;
    EXPECT_TRUE(delivered[0].ends_with("instance_claimant.exe")) << delivered[0];
    EXPECT_EQ(std::vector(delivered.begin() + 1, delivered.end()), arguments) << what;
  }
  primary.close_input();
  EXPECT_EQ(primary.wait_exit(kBound), 2u);
}

TEST(SingleInstanceWin, ProcessesStartedTogetherEndWithExactlyOnePrimary) {
  const std::string identifier = testing::unique_instance_identifier();
  const std::vector<std::string> markers = {"uno", "due", "tre", "quattro"};
  std::vector<std::unique_ptr<ClaimantProcess>> claimants;
  for (const auto& marker : markers) {
    claimants.push_back(std::make_unique<ClaimantProcess>(identifier, std::vector{marker}));
    ASSERT_TRUE(claimants.back()->started());
  }
  for (auto& claimant : claimants) claimant->resume();

  // Each either becomes the instance and says so, or hands over and ends.
  ClaimantProcess* primary = nullptr;
  std::set<std::string> handed_over;
  for (std::size_t i = 0; i < claimants.size(); ++i) {
    const auto line = claimants[i]->read_line(kBound);
    if (line == "primary") {
      EXPECT_EQ(primary, nullptr) << "a second primary: " << markers[i];
      primary = claimants[i].get();
    } else {
      EXPECT_EQ(line, std::nullopt) << markers[i];
      EXPECT_EQ(claimants[i]->wait_exit(kBound), 0u) << markers[i];
      handed_over.insert(markers[i]);
    }
  }
  ASSERT_NE(primary, nullptr);
  ASSERT_EQ(handed_over.size(), markers.size() - 1);

  // The primary got every other launch, whole.
  std::set<std::string> delivered;
  for (std::size_t i = 0; i < handed_over.size(); ++i) {
    const auto line = primary->read_line(kBound);
    ASSERT_TRUE(line && line->starts_with("launch ")) << line.value_or("<none>");
    const auto arguments = launched_arguments(*line);
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_TRUE(arguments[0].ends_with("instance_claimant.exe")) << arguments[0];
    delivered.insert(arguments[1]);
  }
  EXPECT_EQ(delivered, handed_over);
  primary->close_input();
  EXPECT_EQ(primary->wait_exit(kBound), 2u);
}

TEST(SingleInstanceWin, ACrashedInstanceIsTakenOver) {
  const std::string identifier = testing::unique_instance_identifier();
  ClaimantProcess crashing(identifier, {"primo"});
  ASSERT_TRUE(crashing.started());
  crashing.resume();
  ASSERT_EQ(crashing.read_line(kBound), "primary");
  // It holds the instance: a claim here hands over to it.
  EXPECT_EQ(SingleInstance(identifier).claim(launch_with("consegnato")), InstanceRole::HandedOver);
  const auto line = crashing.read_line(kBound);
  ASSERT_TRUE(line);
  EXPECT_EQ(launched_arguments(*line), launch_with("consegnato").arguments) << *line;

  crashing.kill();
  ASSERT_EQ(crashing.wait_exit(kBound), 99u);
  FakeUiThread ui;
  Received received;
  SingleInstance next(identifier);
  EXPECT_EQ(next.claim(launch_with("dopo il crash")), InstanceRole::Primary);
  EXPECT_TRUE(next.listen(ui, received.listener()));
}

}  // namespace
}  // namespace ardesia::platform
