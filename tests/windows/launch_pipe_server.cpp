#include "launch_pipe_server.h"

#include <stdexcept>

#include "base/launch_message.h"
#include "win_test_support.h"

namespace ardesia::testing {
namespace {

using platform::UniqueHandle;

}  // namespace

LaunchPipeServer::LaunchPipeServer(const std::wstring& pipe, Reply reply, DWORD instances)
    : reply_(reply), stop_(new_manual_event()), io_done_(new_manual_event()) {
  // The first instance of its name, so a leftover from another test cannot answer instead.
  pipe_ = UniqueHandle(CreateNamedPipeW(
      pipe.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, instances, 0, 0, 3000, nullptr));
  if (!pipe_.valid() || !stop_.valid() || !io_done_.valid()) {
    throw std::runtime_error("launch pipe server cannot listen");
  }
  thread_ = std::thread([this] { serve(); });
}

LaunchPipeServer::~LaunchPipeServer() {
  SetEvent(stop_.get());
  thread_.join();
}

std::optional<std::string> LaunchPipeServer::frame() {
  std::unique_lock lock(mutex_);
  received_.wait_for(lock, std::chrono::seconds(5), [this] { return frame_.has_value(); });
  return frame_;
}

bool LaunchPipeServer::wait_for(OVERLAPPED& overlapped, DWORD& done) {
  return wait_for_pipe_io(pipe_.get(), stop_.get(), io_done_.get(), overlapped, done);
}

bool LaunchPipeServer::read_exactly(char* bytes, DWORD count) {
  while (count > 0) {
    OVERLAPPED reading{};
    reading.hEvent = io_done_.get();
    ResetEvent(io_done_.get());
    DWORD done = 0;
    if (!ReadFile(pipe_.get(), bytes, count, nullptr, &reading) &&
        GetLastError() != ERROR_IO_PENDING) {
      return false;
    }
    if (!wait_for(reading, done) || done == 0) return false;
    bytes += done;
    count -= done;
  }
  return true;
}

// Answers one byte, then holds the connection until the client has read it
// and hung up: a server that disconnects first throws its answer away.
void LaunchPipeServer::answer(char byte) {
  OVERLAPPED writing{};
  writing.hEvent = io_done_.get();
  ResetEvent(io_done_.get());
  DWORD done = 0;
  if (!WriteFile(pipe_.get(), &byte, 1, nullptr, &writing) && GetLastError() != ERROR_IO_PENDING) {
    return;
  }
  if (!wait_for(writing, done)) return;
  char rest = 0;
  read_exactly(&rest, 1);
}

void LaunchPipeServer::serve() {
  for (;;) {
    OVERLAPPED listening{};
    listening.hEvent = io_done_.get();
    ResetEvent(io_done_.get());
    DWORD done = 0;
    const bool connected = ConnectNamedPipe(pipe_.get(), &listening) != FALSE ||
                           GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected && (GetLastError() != ERROR_IO_PENDING || !wait_for(listening, done))) return;
    std::string frame(4, '\0');
    if (read_exactly(frame.data(), 4)) {
      const std::size_t length = launch_length(frame);
      frame.resize(4 + length);
      if (length <= kMaxLaunchBytes && read_exactly(frame.data() + 4, static_cast<DWORD>(length))) {
        {
          std::lock_guard lock(mutex_);
          if (!frame_) frame_ = frame;
        }
        received_.notify_all();
        switch (reply_) {
          case Reply::Accept:
            answer(kLaunchAccepted);
            break;
          case Reply::Refuse:
            answer(kLaunchRefused);
            break;
          case Reply::HangUp:
            break;
          case Reply::Silent:
            WaitForSingleObject(stop_.get(), INFINITE);
            return;
        }
      }
    }
    DisconnectNamedPipe(pipe_.get());
    if (WaitForSingleObject(stop_.get(), 0) == WAIT_OBJECT_0) return;
  }
}

}  // namespace ardesia::testing
