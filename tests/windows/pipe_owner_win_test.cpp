// Whose is a pipe server, and what a server can do with the member's token.
// Wine runs every process as one user, so a server of another user is shown
// through the comparison alone, with SIDs of users this machine does not have.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>

#include "fake_discord_pipe.h"
#include "platform/windows/discord_transport_win.h"
#include "platform/windows/pipe_owner_win.h"
#include "test_sids.h"
#include "win_test_support.h"

namespace ardesia {
namespace {

using platform::current_process_user;
using platform::is_members_server;
using platform::pipe_server_user;
using platform::UniqueHandle;
using platform::UserSid;
using testing::FakeDiscordPipe;
using testing::sid_from_text;
using testing::TestPipeNames;

UniqueHandle open_client(const std::wstring& name, DWORD flags) {
  return UniqueHandle(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, flags, nullptr));
}

TEST(PipeOwner, ServerOfOurOwnPipeRunsAsThisUser) {
  const TestPipeNames names;
  FakeDiscordPipe server(names.server(0));
  const UniqueHandle client = open_client(names.client_prefix() + L"0", 0);
  ASSERT_TRUE(client.valid());

  ULONG server_id = 0;
  ASSERT_TRUE(GetNamedPipeServerProcessId(client.get(), &server_id));
  EXPECT_EQ(server_id, GetCurrentProcessId());
  const auto me = current_process_user();
  ASSERT_TRUE(me);
  const auto owner = pipe_server_user(client.get());
  ASSERT_TRUE(owner);
  EXPECT_TRUE(*owner == *me);
  EXPECT_TRUE(is_members_server(owner, me));
}

TEST(PipeOwner, HandleThatIsNoPipeHasNoServer) {
  const auto path = std::filesystem::temp_directory_path() / testing::unique_name(L"no-pipe");
  {
    const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    ASSERT_TRUE(file.valid());
    EXPECT_FALSE(pipe_server_user(file.get()));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PipeOwner, OnlyTheSameKnownUserIsTheMembersServer) {
  const auto me = current_process_user();
  ASSERT_TRUE(me);
  const UserSid user_1001 = sid_from_text(L"S-1-5-21-1-2-3-1001");
  SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
  PSID raw_system = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&nt_authority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0,
                                       0, 0, &raw_system));
  const std::unique_ptr<void, decltype(&FreeSid)> owned_system(raw_system, &FreeSid);
  const auto system = UserSid::copy_of(raw_system);
  ASSERT_TRUE(system);

  struct Case {
    const char* name;
    std::optional<UserSid> server;
    std::optional<UserSid> member;
    bool trusted;
  };
  const Case cases[] = {
      {"same user, separate copies", sid_from_text(L"S-1-5-21-1-2-3-1001"), user_1001, true},
      {"this user", me, current_process_user(), true},
      {"next account of the same domain", sid_from_text(L"S-1-5-21-1-2-3-1002"), user_1001, false},
      {"same account number, other domain", sid_from_text(L"S-1-5-21-1-2-4-1001"), user_1001,
       false},
      {"LocalSystem serving this user", system, me, false},
      {"another user serving this user", user_1001, me, false},
      {"server unknown", std::nullopt, me, false},
      {"member unknown", me, std::nullopt, false},
      {"both unknown", std::nullopt, std::nullopt, false},
  };
  for (const auto& [name, server, member, trusted] : cases) {
    EXPECT_EQ(is_members_server(server, member), trusted) << name;
  }
}

TEST(PipeOwner, OnlyValidSidsAreCopied) {
  EXPECT_FALSE(UserSid::copy_of(nullptr));
  std::array<BYTE, 16> not_a_sid{};
  not_a_sid[0] = 7;  // no SID revision but 1 exists
  EXPECT_FALSE(UserSid::copy_of(not_a_sid.data()));
}

// A server that tries to act as the transport's client may only identify it.
// Where the system does not honour the client's quality of service at all (a
// client that asks for identification only is still impersonated), there is
// nothing to see.
TEST(PipeOwner, ServerCanOnlyIdentifyTheTransport) {
  const TestPipeNames names;
  const auto frame = testing::discord_frame(0, "{}");

  std::optional<SECURITY_IMPERSONATION_LEVEL> control;
  {
    FakeDiscordPipe server(names.server(0));
    const UniqueHandle client =
        open_client(names.client_prefix() + L"0", SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION);
    ASSERT_TRUE(client.valid());
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(client.get(), frame.data(), static_cast<DWORD>(frame.size()), &written, nullptr));
    ASSERT_TRUE(server.wait_for_frames(1));
    control = server.client_token_level();
  }
  if (control != SecurityIdentification) {
    GTEST_SKIP() << "this system lets a pipe server impersonate a client that asked for "
                    "identification only (level "
                 << (control ? static_cast<int>(*control) : -1) << ")";
  }

  FakeDiscordPipe server(names.server(0));
  platform::WindowsDiscordTransport transport{names.client_prefix(), std::chrono::seconds(3),
                                              current_process_user()};
  ASSERT_TRUE(transport.open());
  ASSERT_TRUE(transport.write(frame));
  ASSERT_TRUE(server.wait_for_frames(1));
  EXPECT_EQ(server.client_token_level(), SecurityIdentification);
}

}  // namespace
}  // namespace ardesia
