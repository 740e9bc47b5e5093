#include "platform/windows/jump_list_win.h"

#include <gtest/gtest.h>

#include <shobjidl.h>
#include <wrl/client.h>

#include <cstdio>

#include "barra/jump_list.h"
#include "platform/windows/paths_win.h"

namespace ardesia::platform {
namespace {

// What the system's destination list answers when a list is begun, asked
// directly (the list begun here is abandoned).
HRESULT begin_list_answer() {
  Microsoft::WRL::ComPtr<ICustomDestinationList> list;
  HRESULT result = CoCreateInstance(CLSID_DestinationList, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&list));
  if (FAILED(result)) return result;
  UINT slots = 0;
  Microsoft::WRL::ComPtr<IObjectArray> removed;
  result = list->BeginList(&slots, IID_PPV_ARGS(&removed));
  if (SUCCEEDED(result)) list->AbortList();
  return result;
}

// The tasks are written where the system takes a list; where it refuses to
// begin one (Wine answers "not implemented") the old list stays and the
// failure is reported, without a crash.
TEST(WindowsJumpList, WritesTheTasksOrReportsTheRefusal) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const HRESULT answer = begin_list_answer();
  std::printf("BeginList answered 0x%08lX\n", static_cast<unsigned long>(answer));
  const auto program = WindowsPaths("it.ardesia.desktop.prova").executable();
  ASSERT_TRUE(program.has_value());
  EXPECT_EQ(write_jump_list(barra::jump_tasks(*program)), SUCCEEDED(answer));
  CoUninitialize();
}

}  // namespace
}  // namespace ardesia::platform
