#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLockFile>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "base/json.h"

namespace ardesia::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kBound = seconds(20);

// Owns a socket descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string frame(const std::string& payload) {
  const auto size = static_cast<std::uint32_t>(payload.size());
  std::string bytes = {static_cast<char>(size >> 24), static_cast<char>(size >> 16),
                       static_cast<char>(size >> 8), static_cast<char>(size)};
  return bytes + payload;
}

std::string launch_json(const std::vector<std::string>& arguments) {
  return Json{{"arguments", arguments}, {"working_dir", "/"}}.dump();
}

// A user with a private runtime folder, where the probes find each other.
class SingleInstance : public ::testing::Test {
 protected:
  SingleInstance() {
    std::random_device random;
    runtime_ = fs::temp_directory_path() / ("ardesia-si-" + std::to_string(random()));
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all);
  }
  ~SingleInstance() override {
    probes_.clear();
    std::error_code ignored;
    fs::remove_all(runtime_, ignored);
  }

  std::string base() const {
    return (runtime_ / ("it.ardesia.desktop-" + std::to_string(getuid()))).string();
  }
  std::string socket_path() const { return base() + ".sock"; }
  std::string lock_path() const { return base() + ".lock"; }

  ChildProcess& launch(std::vector<std::string> arguments = {}) {
    return launch_in({{"XDG_RUNTIME_DIR", runtime_.string()}}, std::move(arguments));
  }

  ChildProcess& launch_in(const std::map<std::string, std::string>& environment,
                          std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), INSTANCE_PROBE);
    probes_.push_back(std::make_unique<ChildProcess>(arguments, environment));
    return *probes_.back();
  }

  ChildProcess& start_primary() {
    ChildProcess& primary = launch();
    EXPECT_EQ(primary.read_line(kBound), "ready");
    return primary;
  }

  // The launch the primary reports next, as JSON.
  static Json next_launch(ChildProcess& primary, milliseconds limit = kBound) {
    const auto line = primary.read_line(limit);
    if (!line) return nullptr;
    return Json::parse(*line, nullptr, false);
  }

  // Sends raw bytes on the instance socket; the server's one-byte answer,
  // or "" when it closed without one.
  std::string send_raw(const std::string& bytes) const {
    Fd peer(connect_raw());
    if (peer.get() < 0) return "<no connection>";
    ::send(peer.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return read_answer(peer.get());
  }

  int connect_raw() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_path().copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      return -1;
    }
    timeval limit{static_cast<time_t>(kBound.count()), 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
  }

  static std::string read_answer(int fd) {
    char answer = 0;
    const ssize_t got = recv(fd, &answer, 1, 0);
    if (got == 1) return std::string(1, answer);
    return got == 0 || errno == ECONNRESET ? "" : "<timed out>";
  }

  fs::path runtime_;
  std::vector<std::unique_ptr<ChildProcess>> probes_;
};

TEST_F(SingleInstance, ASecondLaunchHandsItsArgumentsOverAndEnds) {
  ChildProcess& primary = start_primary();
  ChildProcess& second = launch({"ardesia://classifiche/", "--nascosta"});
  EXPECT_EQ(second.wait_exit(kBound), 0);
  const Json received = next_launch(primary);
  EXPECT_EQ(received["arguments"], Json({INSTANCE_PROBE, "ardesia://classifiche/", "--nascosta"}));
  EXPECT_EQ(received["working_dir"], fs::current_path().string());
  EXPECT_TRUE(primary.running());

  // Only the user reaches the socket.
  struct stat info {};
  ASSERT_EQ(stat(socket_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST_F(SingleInstance, ConnectionsThatAreNoLaunchAreDroppedWithoutEffect) {
  ChildProcess& primary = start_primary();
  const std::string link = launch_json({"x", "ardesia://classifiche/"});
  struct Bad {
    const char* name;
    std::string bytes;
  };
  const std::vector<Bad> refused = {
      {"not json", frame("not json")},
      {"arguments not a list", frame(R"({"arguments":"ardesia://x","working_dir":"/"})")},
      {"argument not text", frame(R"({"arguments":["x",1],"working_dir":"/"})")},
      {"no working dir", frame(R"({"arguments":["x"]})")},
      {"extra key", frame(R"({"arguments":["x"],"working_dir":"/","more":1})")},
      {"a list", frame(R"([["x"],"/"])")},
      {"bytes after the message", frame(link) + "trailing"},
      {"empty message", frame("")},
      {"length beyond the cap", std::string("\xff\xff\xff\xff", 4) + link},
      {"message beyond the cap", frame(std::string(64 * 1024 + 1, ' '))},
  };
  for (const auto& bad : refused) EXPECT_EQ(send_raw(bad.bytes), "R") << bad.name;

  // Silent and cut-short connections are closed by the instance in time.
  Fd silent(connect_raw());
  Fd cut_short(connect_raw());
  const std::string partial = frame(link).substr(0, 10);
  ::send(cut_short.get(), partial.data(), partial.size(), MSG_NOSIGNAL);
  // Meanwhile the instance keeps serving launches.
  EXPECT_EQ(launch({"ardesia://quiz"}).wait_exit(kBound), 0);
  EXPECT_EQ(next_launch(primary)["arguments"], Json({INSTANCE_PROBE, "ardesia://quiz"}));
  EXPECT_EQ(read_answer(silent.get()), "");
  EXPECT_EQ(read_answer(cut_short.get()), "");

  // None of the above reached the app; a well-formed message does.
  EXPECT_EQ(send_raw(frame(link)), "A");
  EXPECT_EQ(next_launch(primary)["arguments"], Json({"x", "ardesia://classifiche/"}));
  EXPECT_EQ(primary.read_line(milliseconds(200)), std::nullopt);
  EXPECT_TRUE(primary.running());
}

TEST_F(SingleInstance, ACrashedInstanceDoesNotBlockTheNextStart) {
  ChildProcess& crashed = start_primary();
  crashed.kill_now();
  ASSERT_TRUE(fs::exists(socket_path()));
  ASSERT_TRUE(fs::exists(lock_path()));

  ChildProcess& next = start_primary();
  EXPECT_EQ(launch({"ardesia://forum"}).wait_exit(kBound), 0);
  EXPECT_EQ(next_launch(next)["arguments"], Json({INSTANCE_PROBE, "ardesia://forum"}));
}

TEST_F(SingleInstance, StartsAtTheSameMomentEndWithOneInstance) {
  constexpr int kStarts = 4;
  std::vector<ChildProcess*> starts;
  for (int i = 0; i < kStarts; ++i) starts.push_back(&launch({"avvio-" + std::to_string(i)}));

  // Every start but one hands over and ends; the one left says it listens.
  std::vector<ChildProcess*> primaries;
  for (ChildProcess* start : starts) {
    if (start->read_line(kBound) == "ready") primaries.push_back(start);
  }
  ASSERT_EQ(primaries.size(), 1u);
  ChildProcess& primary = *primaries.front();
  for (ChildProcess* start : starts) {
    if (start != &primary) {
      EXPECT_EQ(start->wait_exit(kBound), 0);
    }
  }
  for (int i = 1; i < kStarts; ++i) EXPECT_TRUE(next_launch(primary).is_object());
  EXPECT_EQ(primary.read_line(milliseconds(200)), std::nullopt);
}

TEST_F(SingleInstance, AnOrderlyExitLeavesNothingBehind) {
  ChildProcess& primary = start_primary();
  EXPECT_EQ(launch({"--esci"}).wait_exit(kBound), 0);
  EXPECT_TRUE(next_launch(primary).is_object());
  EXPECT_EQ(primary.wait_exit(kBound), 0);
  EXPECT_FALSE(fs::exists(socket_path()));
  EXPECT_FALSE(fs::exists(lock_path()));
  start_primary();
}

// The process a restart starts must become the instance, not hand its launch
// to the one that is exiting.
TEST_F(SingleInstance, ARestartedProcessBecomesTheInstance) {
  ChildProcess& primary = start_primary();
  EXPECT_EQ(launch({"--riavvia"}).wait_exit(kBound), 0);
  EXPECT_TRUE(next_launch(primary).is_object());
  EXPECT_EQ(primary.wait_exit(kBound), 0);
  // The new probe writes to the same output.
  EXPECT_EQ(primary.read_line(kBound), "ready");
  EXPECT_EQ(launch({"ardesia://quiz"}).wait_exit(kBound), 0);
  EXPECT_EQ(next_launch(primary)["arguments"], Json({INSTANCE_PROBE, "ardesia://quiz"}));
  EXPECT_EQ(launch({"--esci"}).wait_exit(kBound), 0);  // end the detached probe
}

// A live process holds the lock but never answers: the launch reports failure
// after a bounded wait instead of claiming success.
TEST_F(SingleInstance, ALaunchThatReachesNoInstanceFails) {
  QLockFile held(QString::fromStdString(lock_path()));
  ASSERT_TRUE(held.tryLock(0));
  EXPECT_EQ(launch({"ardesia://quiz"}).wait_exit(kBound), 1);
}

// Without a usable runtime folder (su, some display managers) the instance
// lives in a private folder under the app data folder, never at the root.
TEST_F(SingleInstance, WithoutARuntimeFolderAPrivateFolderOfTheAppDataServes) {
  { std::ofstream(runtime_ / "file") << "x"; }
  const std::map<std::string, std::string> environment{
      {"XDG_RUNTIME_DIR", (runtime_ / "file" / "run").string()},
      {"XDG_CONFIG_HOME", (runtime_ / "config").string()}};
  ChildProcess& primary = launch_in(environment);
  ASSERT_EQ(primary.read_line(kBound), "ready");
  EXPECT_EQ(launch_in(environment, {"ardesia://quiz"}).wait_exit(kBound), 0);
  EXPECT_EQ(next_launch(primary)["arguments"], Json({INSTANCE_PROBE, "ardesia://quiz"}));

  const fs::path folder = runtime_ / "config" / "it.ardesia.desktop" / "istanza";
  EXPECT_TRUE(fs::exists(folder / ("it.ardesia.desktop-" + std::to_string(getuid()) + ".sock")));
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(launch_in(environment, {"--esci"}).wait_exit(kBound), 0);
}

}  // namespace
}  // namespace ardesia::testing
