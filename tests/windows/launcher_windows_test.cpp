// The launcher (ardesia.exe) as a process of its own, in a folder of its own
// with a stand-in for the program's DLL: a later launch reaches the running
// instance's pipe without loading the program; any other loads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/path_text.h"
#include "launch_pipe_server.h"
#include "lib/config.h"
#include "platform/windows/instance_handover_win.h"
#include "platform/windows/instance_names_win.h"
#include "platform/windows/win_handles.h"
#include "program_module/fake_program_module.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

using testing::LaunchPipeServer;
using Reply = LaunchPipeServer::Reply;

constexpr DWORD kProcessBoundMs = 30'000;

struct Finished {
  DWORD status = 0;
  bool showed_message_box = false;
};

// The process's own top-level window titled "Ardesia", if one is shown.
HWND message_box_of(DWORD process_id) {
  struct Search {
    DWORD process_id;
    HWND found;
  } search{process_id, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t title[16] = {};
        GetWindowTextW(window, title, 16);
        if (owner != wanted.process_id || !IsWindowVisible(window) ||
            std::wstring(title) != L"Ardesia") {
          return TRUE;
        }
        wanted.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Runs `program` with `tail` after its quoted path, in `folder`; a message
// box it shows is answered as a member would. Nothing when it did not end in time.
std::optional<Finished> run(const std::filesystem::path& program, const std::wstring& tail,
                            const std::filesystem::path& folder) {
  std::wstring command = L"\"" + program.wstring() + L"\" " + tail;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    ADD_FAILURE() << "cannot start the launcher: " << GetLastError();
    return std::nullopt;
  }
  const UniqueHandle child(process.hProcess);
  const UniqueHandle thread(process.hThread);
  Finished finished;
  const DWORD start = GetTickCount();
  while (WaitForSingleObject(child.get(), 100) == WAIT_TIMEOUT) {
    if (GetTickCount() - start > kProcessBoundMs) {
      TerminateProcess(child.get(), 99);
      return std::nullopt;
    }
    if (const HWND box = message_box_of(process.dwProcessId)) {
      finished.showed_message_box = true;
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
  }
  GetExitCodeProcess(child.get(), &finished.status);
  return finished;
}

std::filesystem::path system_dll(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return std::filesystem::path(folder) / name;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The message box may take the foreground: the test holds the desktop lock of
// tests/CMakeLists.txt. It is the one test on the instance's own pipe name,
// which the launcher makes from the build's identifier.
TEST(Launcher, HandsOverToTheInstanceOrLoadsTheProgramBesideIt) {
  const testing::TempFolder folder;
  const auto launcher = folder.path() / L"ardesia.exe";
  const auto module = folder.path() / ARDESIA_PROGRAM_MODULE;
  const auto marker = folder.path() / testing::kFakeProgramMarker;
  std::filesystem::copy_file(testing::beside_test_program(ARDESIA_LAUNCHER_FROM_TESTS), launcher);
  const std::wstring tail = L"ardesia://forum/citt\u00E0 --nascosta";
  const std::vector<std::string> arguments = {utf8_from_path(launcher),
                                              "ardesia://forum/citt\xC3\xA0", "--nascosta"};

  // No program beside it, a file that is no DLL, a DLL that is not the
  // program: the member is told, and the launch fails.
  const std::filesystem::path not_the_program = system_dll(L"version.dll");
  for (const auto* broken : {L"missing", L"not a DLL", L"another DLL"}) {
    std::filesystem::remove(module);
    if (broken == std::wstring_view(L"not a DLL")) {
      std::ofstream(module, std::ios::binary) << "MZ, ma non un programma";
    } else if (broken == std::wstring_view(L"another DLL")) {
      std::filesystem::copy_file(not_the_program, module);
    }
    const auto finished = run(launcher, tail, folder.path());
    ASSERT_TRUE(finished);
    EXPECT_NE(finished->status, 0u) << broken;
    EXPECT_TRUE(finished->showed_message_box) << broken;
  }

  // The program beside it and no instance: the program runs with the
  // runtime's own argv, reads the launch whole, and its result is the launch's.
  std::filesystem::copy_file(testing::beside_test_program(L"fake_program_module.dll"), module,
                             std::filesystem::copy_options::overwrite_existing);
  auto finished = run(launcher, tail, folder.path());
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->status, static_cast<DWORD>(testing::kFakeProgramStatus));
  EXPECT_FALSE(finished->showed_message_box);
  EXPECT_EQ(lines_of(testing::read_bytes(marker)), arguments);

  // A running instance: it gets the launch, and the program is not loaded.
  const auto names = instance_names(Config{}.identifier);
  ASSERT_TRUE(names);
  struct Case {
    Reply reply;
    DWORD status;
  };
  for (const auto& [reply, status] : {Case{Reply::Accept, 0}, Case{Reply::Refuse, 1}}) {
    std::filesystem::remove(marker);
    LaunchPipeServer instance(local_server_pipe(names->server_name), reply);
    finished = run(launcher, tail, folder.path());
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->status, status);
    EXPECT_FALSE(std::filesystem::exists(marker));
    const auto frame = instance.frame();
    ASSERT_TRUE(frame);
    const auto launch = decode_launch(std::string_view(*frame).substr(4));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->arguments, arguments);
    EXPECT_TRUE(std::filesystem::equivalent(path_from_utf8(launch->working_dir), folder.path()));
  }
}

}  // namespace
}  // namespace ardesia::platform
