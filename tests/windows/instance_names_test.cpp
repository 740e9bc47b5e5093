#include "platform/windows/instance_names_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <set>
#include <string>

#include "base/path_text.h"
#include "platform/windows/pipe_owner_win.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

constexpr std::string_view kIdentifier = "it.ardesia.desktop";

struct Owner {
  std::string_view identifier;
  std::string_view sid;
  DWORD session;
};

TEST(InstanceNames, TwoUsersTwoSessionsOrTwoProgramsNeverMeet) {
  const testing::TempFolder folder;
  const Owner owners[] = {
      {kIdentifier, "S-1-5-21-1-2-3-1001", 1},
      {kIdentifier, "S-1-5-21-1-2-3-1002", 1},  // another user, same session number
      {kIdentifier, "S-1-5-21-1-2-3-1001", 2},  // the same user in a second session
      {"it.ardesia.altro", "S-1-5-21-1-2-3-1001", 1},
  };
  std::set<std::string> servers;
  std::set<std::string> locks;
  for (const auto& owner : owners) {
    const auto names =
        instance_names_for(owner.identifier, owner.sid, owner.session, folder.path());
    servers.insert(names.server_name);
    locks.insert(names.lock_file);
    EXPECT_EQ(path_from_utf8(names.lock_file).parent_path(), folder.path()) << names.lock_file;
    // The same owner always finds the same place.
    const auto again =
        instance_names_for(owner.identifier, owner.sid, owner.session, folder.path());
    EXPECT_EQ(again.server_name, names.server_name);
    EXPECT_EQ(again.lock_file, names.lock_file);
  }
  EXPECT_EQ(servers.size(), std::size(owners));
  EXPECT_EQ(locks.size(), std::size(owners));
}

// The session as the token tells it, a different road from the one the names take.
DWORD token_session() {
  HANDLE raw = nullptr;
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw));
  const UniqueHandle token(raw);
  DWORD session = 0;
  DWORD size = 0;
  EXPECT_TRUE(GetTokenInformation(token.get(), TokenSessionId, &session, sizeof session, &size));
  return session;
}

TEST(InstanceNames, ThisProcessGetsItsUserAndSession) {
  const auto names = instance_names(kIdentifier);
  ASSERT_TRUE(names.has_value());
  const std::string prefix = std::string(kIdentifier) + "-";
  const std::string suffix = "-" + std::to_string(token_session());
  ASSERT_TRUE(names->server_name.starts_with(prefix)) << names->server_name;
  ASSERT_TRUE(names->server_name.ends_with(suffix)) << names->server_name;

  // What lies between reads back as this process's user.
  const std::string sid_text = names->server_name.substr(
      prefix.size(), names->server_name.size() - prefix.size() - suffix.size());
  PSID raw = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(wide_from_utf8(sid_text).c_str(), &raw)) << sid_text;
  const LocalMemory<void> sid(raw);
  EXPECT_EQ(UserSid::copy_of(sid.get()), current_process_user());

  EXPECT_EQ(instance_names(kIdentifier)->server_name, names->server_name);
  EXPECT_EQ(instance_names(kIdentifier)->lock_file, names->lock_file);
  EXPECT_NE(instance_names("it.ardesia.altro")->server_name, names->server_name);
  EXPECT_NE(instance_names("it.ardesia.altro")->lock_file, names->lock_file);
}

TEST(InstanceNames, ThePipeCanBeServedAndTheLockMadeUnderThoseNames) {
  // An identifier of this test's own: the launcher's test serves the real one.
  const auto names = instance_names(testing::unique_instance_identifier());
  ASSERT_TRUE(names.has_value());

  const std::wstring pipe_name = L"\\\\.\\pipe\\" + wide_from_utf8(names->server_name);
  const UniqueHandle server(CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_BYTE | PIPE_REJECT_REMOTE_CLIENTS, 1, 512,
                                             512, 0, nullptr));
  ASSERT_TRUE(server.valid()) << GetLastError();
  const UniqueHandle client(CreateFileW(pipe_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
  EXPECT_TRUE(client.valid()) << GetLastError();

  const std::wstring lock = path_from_utf8(names->lock_file).wstring();
  const UniqueHandle file(CreateFileW(lock.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  EXPECT_TRUE(file.valid()) << GetLastError();
}

}  // namespace
}  // namespace ardesia::platform
