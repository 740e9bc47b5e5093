#include "platform/windows/foreground_permission_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/windows/win_handles.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

// The client end of `name`, waiting up to ten seconds for a server to appear.
UniqueHandle connect_to(const std::wstring& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    UniqueHandle client(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    if (client.valid()) return client;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return UniqueHandle();
}

TEST(ForegroundPermission, GoesToTheProcessServingThePipe) {
  const std::wstring name = testing::unique_pipe_path();
  const std::wstring program = testing::beside_test_program(L"serve_one_pipe.exe").wstring();
  std::wstring command = L"\"" + program + L"\" " + name;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process))
      << GetLastError();
  const UniqueHandle server(process.hProcess);
  const UniqueHandle thread(process.hThread);
  {
    const UniqueHandle client = connect_to(name);
    EXPECT_TRUE(client.valid());
    if (client.valid()) {
      EXPECT_EQ(allow_foreground_for_pipe_server(client.get()), process.dwProcessId);
      EXPECT_NE(process.dwProcessId, GetCurrentProcessId());
    }
  }
  // Its client gone, the server ends; one that never saw it is stopped.
  if (WaitForSingleObject(server.get(), 10'000) != WAIT_OBJECT_0) {
    TerminateProcess(server.get(), 1);
    ADD_FAILURE() << "the pipe server did not end";
  }
}

TEST(ForegroundPermission, GoesToAnyProcessWhenTheServerIsUnknown) {
  const UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  EXPECT_EQ(allow_foreground_for_pipe_server(event.get()), ASFW_ANY);
  EXPECT_EQ(allow_foreground_for_pipe_server(nullptr), ASFW_ANY);
}

}  // namespace
}  // namespace ardesia::platform
