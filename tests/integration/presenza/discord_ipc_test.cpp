// The presence worker and the Unix socket transport against a fake Discord
// client listening in a temporary folder. Time is the fake clock's; the
// sockets are real.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <random>

#include "fake_discord_peer.h"
#include "fakes/fake_clock.h"
#include "platform/linux/discord_transport_unix.h"
#include "presenza/presence_worker.h"

namespace ardesia {
namespace {

using namespace std::chrono_literals;
using platform::UnixDiscordTransport;
using presenza::ClearRequest;
using presenza::MusicReport;
using presenza::PageReport;
using presenza::PresenceWorker;
using testing::discord_frame;
using testing::FakeClock;
using testing::FakeDiscordPeer;

const presenza::PresenceSettings kSettings{.discord_app_id = "1234567890123456789",
                                           .site_origin = "https://ardesia.test",
                                           .invite_link = "https://discord.gg/prova",
                                           .product_name = "Ardesia"};
// The bytes C2 B7 are a middle dot in UTF-8. The space after them also ends the hex escape, which
// would otherwise swallow the "A". Only "Forum" is expected in the activity, without the product
// name.
const PageReport kForum{"Forum \xC2\xB7 Ardesia", "/forum"};
const PageReport kClassifiche{"Classifiche \xC2\xB7 Ardesia", "/classifiche/"};

// A fresh folder standing in for $XDG_RUNTIME_DIR, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    // The random number keeps test processes running at the same time out of each other's sockets.
    path_ = std::filesystem::temp_directory_path() / ("ardesia-ipc-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs the worker directly on the test's thread: reports go in through handle(), pass through the
// real transport and come out as frames recorded by the peer. The clock moves only when a test
// advances it.
class DiscordIpcTest : public ::testing::Test {
 protected:
  std::filesystem::path endpoint(int n = 0) const {
    return dir.path() / ("discord-ipc-" + std::to_string(n));
  }
  void start_peer(FakeDiscordPeer::Answer answer = FakeDiscordPeer::Answer::ready) {
    // emplace destroys the previous peer before building the new one, so the old socket file is
    // gone before the same path is bound again. Frame and connection counts start from zero with
    // each peer.
    peer.emplace(endpoint(), answer);
  }
  // An empty request stands for the worker's wait running out with no new report.
  void timeout() { worker.handle(std::nullopt); }
  // Needs a started peer. With no activity yet it gives a null value, so a comparison on one of
  // its fields fails instead of reading past the end.
  Json last_activity() const {
    const auto all = peer->activities();
    return all.empty() ? Json() : all.back();
  }

  TempDir dir;
  FakeClock clock;
  // A short read timeout keeps a silent peer's test quick; the rule is the same.
  UnixDiscordTransport transport{{dir.path()}, 300ms};
  PresenceWorker worker{kSettings, clock, transport};
  std::optional<FakeDiscordPeer> peer;
};

TEST_F(DiscordIpcTest, PageReportReachesDiscordAsAnActivity) {
  start_peer();
  worker.handle(kClassifiche);
  // The first frame is the handshake, the second the activity.
  ASSERT_TRUE(peer->wait_for_frames(2));
  const auto frames = peer->frames();
  EXPECT_EQ(frames[0].opcode, 0u);
  // Compares the serialised text, so the order of the keys counts as well.
  EXPECT_EQ(frames[0].payload.dump(), R"({"v":1,"client_id":"1234567890123456789"})");
  EXPECT_EQ(frames[1].opcode, 1u);
  EXPECT_EQ(frames[1].payload["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(frames[1].payload["args"]["pid"], ::getpid());
  EXPECT_EQ(last_activity()["state"], "Classifiche");
  EXPECT_EQ(last_activity()["buttons"][0]["url"], "https://ardesia.test/classifiche/");
}

TEST_F(DiscordIpcTest, MusicIsListeningAndPauseGoesBackToThePage) {
  start_peer();
  worker.handle(kForum);
  MusicReport track{.title = "Brano",
                    .artist = "Artista",
                    .cover_url = "https://cdn.ardesia.test/c.jpg",
                    .playing = true,
                    .times = presenza::TrackTimes{1'765'000'000, 1'765'000'200}};
  worker.handle(track);
  // Handshake, page and track make three frames. The clock has not moved, so the track must go out
  // without waiting.
  ASSERT_TRUE(peer->wait_for_frames(3));
  // Activity type 2 is "Listening" in Discord's protocol.
  EXPECT_EQ(last_activity()["type"], 2);
  EXPECT_EQ(last_activity()["details"], "Brano");
  EXPECT_EQ(last_activity()["assets"]["large_image"], "https://cdn.ardesia.test/c.jpg");
  EXPECT_EQ(last_activity()["timestamps"]["end"], 1'765'000'200);

  // The pause report names no page, so the worker has to fall back on the forum page it was given
  // before the track.
  track.playing = false;
  worker.handle(track);
  ASSERT_TRUE(peer->wait_for_frames(4));
  EXPECT_EQ(last_activity()["details"], "Su Ardesia");
  EXPECT_EQ(last_activity()["state"], "Forum");
  EXPECT_EQ(peer->connections(), 1);
}

TEST_F(DiscordIpcTest, DiscordOffClearsAndClosesAtOnce) {
  start_peer();
  worker.handle(kForum);
  worker.handle(ClearRequest{});
  // The peer sees the hang-up only after reading everything sent before it, so the frame list is
  // complete from here on.
  ASSERT_TRUE(peer->wait_for_hang_ups(1));
  const auto frames = peer->frames();
  // Handshake, page, the activity set to null, then the close frame with opcode 2.
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_TRUE(frames[2].payload["args"]["activity"].is_null());
  EXPECT_EQ(frames[3].opcode, 2u);
  EXPECT_EQ(frames[3].payload, Json::object());
}

TEST_F(DiscordIpcTest, DiscordStartedLaterShowsTheKnownPageWithin30Seconds) {
  worker.handle(kForum);  // nobody listening yet
  start_peer();
  // The failed attempt was at time 0, so 29,999 ms is one short of the next one; the single
  // millisecond added below makes it due.
  clock.advance(29'999);
  timeout();
  EXPECT_EQ(peer->connections(), 0);
  clock.advance(1);
  timeout();
  ASSERT_TRUE(peer->wait_for_frames(2));
  EXPECT_EQ(last_activity()["state"], "Forum");
}

TEST_F(DiscordIpcTest, DiscordRestartedMidSessionIsReconnectedUnderThe30SecondRule) {
  start_peer();
  worker.handle(kForum);
  ASSERT_TRUE(peer->wait_for_frames(2));
  peer.reset();  // Discord quits
  start_peer();  // and comes back on the same socket

  clock.advance(10'000);
  worker.handle(kClassifiche);  // the old connection is found dead; too soon to retry
  EXPECT_FALSE(worker.connected());
  // The 30 seconds run from the last attempt to connect, at time 0, and not from the loss noticed
  // at 10,000: 10,000 + 19,999 is still one short, and the next millisecond allows the retry.
  clock.advance(19'999);
  timeout();
  EXPECT_EQ(peer->connections(), 0);
  clock.advance(1);
  timeout();
  ASSERT_TRUE(peer->wait_for_frames(2));
  // The page reported while there was no connection was kept and is the one shown, not the forum
  // page from before.
  EXPECT_EQ(last_activity()["state"], "Classifiche");
}

TEST_F(DiscordIpcTest, BadHandshakeAnswersLeaveNoConnectionAndTheWorkerGoesOn) {
  for (const auto answer : {FakeDiscordPeer::Answer::refuse, FakeDiscordPeer::Answer::garbage,
                            FakeDiscordPeer::Answer::oversized, FakeDiscordPeer::Answer::silence}) {
    start_peer(answer);
    worker.handle(kForum);
    EXPECT_FALSE(worker.connected());
    // Shows that the worker really closed the socket after the bad answer, beyond merely counting
    // itself as not connected.
    ASSERT_TRUE(peer->wait_for_hang_ups(1));
    EXPECT_TRUE(peer->activities().empty());
    // Carries the clock past the retry interval; without it the next round would not try to
    // connect at all.
    clock.advance(30'000);
  }
  start_peer();
  timeout();
  ASSERT_TRUE(peer->wait_for_frames(2));
  EXPECT_EQ(last_activity()["state"], "Forum");
}

TEST_F(DiscordIpcTest, GarbageMidSessionDropsTheConnection) {
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"not json", discord_frame(1, "\x01\x02 ???")},
      {"oversized",
       [] {
         auto frame = discord_frame(1, "{}");
         // Bytes 4 to 7 are the payload length, lowest byte first. Setting the last one to 0x40
         // turns the length 2 into 0x40000002, over a billion bytes.
         frame[7] = 0x40;
         return frame;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    start_peer();
    worker.handle(kForum);
    ASSERT_TRUE(peer->wait_for_frames(2)) << name;
    ASSERT_TRUE(peer->send_raw(bytes)) << name;
    // Enough for the worker to wake and find the garbage, but too early to reconnect, so
    // connected() stays false. With the 20,000 below, each round adds up to the 30,000 that lets
    // the next one connect.
    clock.advance(10'000);
    timeout();
    EXPECT_FALSE(worker.connected()) << name;
    EXPECT_TRUE(peer->wait_for_hang_ups(1)) << name;
    clock.advance(20'000);
  }
}

TEST_F(DiscordIpcTest, WritingToAVanishedPeerFailsWithoutSigpipe) {
  start_peer();
  ASSERT_TRUE(transport.open());
  // Both ends held by the peer are closed once this returns, so the write below surely meets a
  // dead socket. By default that raises SIGPIPE, which ends the process.
  peer.reset();
  const auto frame = discord_frame(1, "{}");
  EXPECT_FALSE(transport.write(frame));  // the test process is still alive
}

// A socket file nobody listens on, as a crashed Discord leaves behind.
void leave_stale_socket(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // bind creates the socket file, and closing the descriptor does not remove it. With no listen
  // call behind it, a connection attempt is refused.
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
}

TEST_F(DiscordIpcTest, FirstEndpointThatAcceptsWins) {
  auto dirs = platform::discord_socket_dirs([this](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "XDG_RUNTIME_DIR") return dir.path().string();
    return std::nullopt;
  });
  // The dropped entries begin with /tmp, where a Discord client running on the machine could
  // answer instead of the fakes.
  dirs.resize(3);  // this test's folder and its sandbox subfolders, not /tmp
  UnixDiscordTransport search{dirs, 300ms};

  // Number 0 refuses, 1 and 2 do not exist, and 3 accepts, so the search has to get past both
  // kinds of failure within one folder.
  leave_stale_socket(endpoint(0));
  std::optional<FakeDiscordPeer> third(std::in_place, endpoint(3));
  FakeDiscordPeer flatpak(dir.path() / "app/com.discordapp.Discord/discord-ipc-1");
  FakeDiscordPeer snap(dir.path() / "snap.discord/discord-ipc-0");
  ASSERT_TRUE(search.open());
  EXPECT_TRUE(third->wait_for_connections(1));

  third.reset();
  // With number 3 gone the first folder has nothing left, and the search moves on to the flatpak
  // subfolder. The snap one comes later and must not be contacted.
  ASSERT_TRUE(search.open());
  EXPECT_TRUE(flatpak.wait_for_connections(1));
  search.close();
  EXPECT_EQ(snap.connections(), 0);
}

TEST_F(DiscordIpcTest, NothingListeningMeansNoConnection) {
  leave_stale_socket(endpoint(0));
  // A Unix socket address holds 108 bytes of path on Linux, so this name cannot fit and open() has
  // to report failure.
  UnixDiscordTransport too_long{{dir.path() / std::string(200, 'x')}, 300ms};
  EXPECT_FALSE(too_long.open());
  EXPECT_FALSE(transport.open());
  EXPECT_FALSE(transport.write(discord_frame(1, "{}")));
}

// Listens on `path` as the user "nobody" in a child process until killed.
class ForeignListener {
 public:
  explicit ForeignListener(const std::filesystem::path& path) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    // The child must never return into the test program: it either leaves through _exit or pauses
    // until it is killed.
    if (child_ == 0) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strcpy(address.sun_path, path.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      // The group is changed first, because once the user is no longer root the process may not
      // change its group.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0 ||
          ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
          ::listen(fd, 4) != 0) {
        ::_exit(1);
      }
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    pollfd entry{.fd = ready[0], .events = POLLIN, .revents = 0};
    char byte = 0;
    // The byte is sent only after listen has succeeded. If the child exits early the pipe closes
    // and poll wakes as well, but read then returns 0 and the listener counts as not ready.
    listening_ = ::poll(&entry, 1, 10'000) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~ForeignListener() {
    // Also guards the kill: with the initial -1 it would signal every process this one is allowed
    // to signal.
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  bool listening() const { return listening_; }

 private:
  pid_t child_ = -1;
  bool listening_ = false;
};

TEST_F(DiscordIpcTest, EndpointOfAnotherUserIsPassedOver) {
  if (::getuid() != 0) GTEST_SKIP() << "listening as another user needs root";
  // The other user needs write permission on the folder to create its socket there.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  ForeignListener squatter(endpoint(0));
  ASSERT_TRUE(squatter.listening());
  // The socket accepts connections, so the failure comes from who owns the listener and not from a
  // refusal.
  EXPECT_FALSE(transport.open());

  FakeDiscordPeer discord(endpoint(1));
  ASSERT_TRUE(transport.open());
  EXPECT_TRUE(discord.wait_for_connections(1));
}

TEST(DiscordSocketDirs, EnvironmentFoldersInOrderEachWithItsSandboxSubfolders) {
  const auto env = [](const char* name) -> std::optional<std::string> {
    const std::string variable = name;
    if (variable == "XDG_RUNTIME_DIR") return "/run/user/1000";
    if (variable == "TMPDIR") return "/var/tmp";
    // A variable that is set but empty must add no folder.
    if (variable == "TMP") return "";
    if (variable == "TEMP") return "/tmp";
    return std::nullopt;
  };
  const std::vector<std::filesystem::path> expected = {
      "/run/user/1000", "/run/user/1000/app/com.discordapp.Discord", "/run/user/1000/snap.discord",
      "/var/tmp",       "/var/tmp/app/com.discordapp.Discord",       "/var/tmp/snap.discord",
      "/tmp",           "/tmp/app/com.discordapp.Discord",           "/tmp/snap.discord"};
  // "/tmp" is expected once, although TEMP names it and it is also the folder used when no
  // variable is set.
  EXPECT_EQ(platform::discord_socket_dirs(env), expected);

  const auto empty = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(platform::discord_socket_dirs(empty),
            (std::vector<std::filesystem::path>{"/tmp", "/tmp/app/com.discordapp.Discord",
                                                "/tmp/snap.discord"}));
}

}  // namespace
}  // namespace ardesia
