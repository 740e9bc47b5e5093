#include "platform/windows/app_user_model_id_win.h"

#include <gtest/gtest.h>

#include <string>

#include "windows/process_app_id.h"

namespace ardesia::platform {
namespace {

TEST(AppUserModelId, TheShellReadsBackTheIdTheProcessSet) {
  for (const std::string_view id : {"it.ardesia.desktop", "it.ardesia.desktop.prova"}) {
    ASSERT_TRUE(set_process_app_user_model_id(id)) << id;
    const auto read = testing::process_app_id();
    if (read.result == E_NOTIMPL) GTEST_SKIP() << "Wine cannot tell the id back";
    ASSERT_TRUE(SUCCEEDED(read.result)) << id;
    EXPECT_EQ(read.id, std::wstring(id.begin(), id.end()));
  }
}

}  // namespace
}  // namespace ardesia::platform
