// A later launch's one attempt to hand its frame to the instance over the
// instance's Unix socket: each way the other end can behave, on real sockets.
#include "platform/linux/instance_socket_linux.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "linux/temp_folder.h"

namespace ardesia::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The instance's end: listens at `path` and treats the one connection it
// accepts with `behave`, on a thread of its own.
class FakeInstance {
 public:
  FakeInstance(const std::filesystem::path& path, std::function<void(int)> behave)
      : listener_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)),
              0);
    EXPECT_EQ(::listen(listener_.get(), 4), 0);
    thread_ = std::thread([this, behave = std::move(behave)] {
      const UniqueFd connection(::accept(listener_.get(), nullptr, nullptr));
      if (connection.valid()) behave(connection.get());
    });
  }
  ~FakeInstance() { thread_.join(); }
  FakeInstance(const FakeInstance&) = delete;
  FakeInstance& operator=(const FakeInstance&) = delete;

 private:
  UniqueFd listener_;
  std::thread thread_;
};

// Reads one whole frame as the instance does: length, then that much JSON.
std::string read_frame(int fd) {
  std::string header(4, '\0');
  if (receive_all(fd, {reinterpret_cast<std::uint8_t*>(header.data()), 4}, Clock::now() + 5s) !=
      Received::All) {
    return {};
  }
  std::string json(launch_length(header), '\0');
  if (receive_all(fd, {reinterpret_cast<std::uint8_t*>(json.data()), json.size()},
                  Clock::now() + 5s) != Received::All) {
    return {};
  }
  return header + json;
}

void answer(int fd, char byte) { ::send(fd, &byte, 1, MSG_NOSIGNAL); }

class InstanceSocketTest : public ::testing::Test {
 protected:
  testing::TempFolder folder_{"ardesia-instance-"};
  std::filesystem::path socket_ = instance_files(folder_.root(), "it.ardesia.desktop").socket;
  // Big enough that it cannot sit in the socket's buffer whole.
  std::string frame_ = encode_launch(
      {{"ardesia", "ardesia://forum/città", std::string(200000, 'x')}, "/home/socio"});
};

TEST_F(InstanceSocketTest, FilesAreNamedForTheIdentifierAndTheUser) {
  const auto files = instance_files("/run/user/1000", "it.ardesia.desktop");
  const std::string stem = "/run/user/1000/it.ardesia.desktop-" + std::to_string(::getuid());
  EXPECT_EQ(files.lock, stem + ".lock");
  EXPECT_EQ(files.socket, stem + ".sock");
}

TEST_F(InstanceSocketTest, TheInstancesAnswerDecides) {
  struct Case {
    const char* name;
    char reply;
    Handover expected;
  };
  for (const Case& c : {Case{"accepted", kLaunchAccepted, Handover::Accepted},
                        Case{"refused", kLaunchRefused, Handover::Refused},
                        Case{"anything else", 'x', Handover::Refused}}) {
    std::string received;
    {
      FakeInstance instance(socket_, [&](int fd) {
        received = read_frame(fd);
        answer(fd, c.reply);
      });
      EXPECT_EQ(hand_over_to_socket(socket_, frame_, Clock::now() + 5s), c.expected) << c.name;
    }
    EXPECT_EQ(received, frame_) << c.name;
    std::filesystem::remove(socket_);
  }
}

TEST_F(InstanceSocketTest, AnInstanceGoingAwayIsDroppedOneThatNeverAnswersIsUnanswered) {
  {
    FakeInstance closing(socket_, [](int fd) { read_frame(fd); });
    EXPECT_EQ(hand_over_to_socket(socket_, frame_, Clock::now() + 5s), Handover::Dropped);
  }
  std::filesystem::remove(socket_);
  {
    FakeInstance silent(socket_, [](int fd) {
      read_frame(fd);
      std::this_thread::sleep_for(600ms);  // past the launch's deadline
    });
    // Waiting past the deadline would meet the close: Dropped.
    EXPECT_EQ(hand_over_to_socket(socket_, frame_, Clock::now() + 200ms), Handover::Unanswered);
  }
}

TEST_F(InstanceSocketTest, NoListenerIsNoServer) {
  EXPECT_EQ(hand_over_to_socket(socket_, frame_, Clock::now() + 1s), Handover::NoServer);
  // A crashed instance's socket file, with nobody behind it.
  {
    const UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(stale.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  }
  EXPECT_EQ(hand_over_to_socket(socket_, frame_, Clock::now() + 1s), Handover::NoServer);
}

}  // namespace
}  // namespace ardesia::platform
