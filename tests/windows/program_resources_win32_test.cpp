// What the built ardesia.exe carries besides its code: the manifest the
// system reads before the first instruction runs, and the version Explorer
// and the installer's records show.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/win_handles.h"
#include "windows/win_test_support.h"

namespace {

std::filesystem::path program() {
  return ardesia::testing::beside_test_program(ARDESIA_PROGRAM_FROM_TESTS);
}

TEST(ProgramResources, TheManifestAsksForPerMonitorDpiCommonControlsAndUtf8) {
  const ardesia::platform::UniqueModule module(
      LoadLibraryExW(program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_NE(module.get(), nullptr) << program();
  HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module.get(), found)));
  ASSERT_NE(bytes, nullptr);
  const std::string_view manifest(bytes, SizeofResource(module.get(), found));
  for (std::string_view wanted : {">PerMonitorV2<", ">true/pm<", ">UTF-8<",
                                  "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                                  "level=\"asInvoker\"", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
    EXPECT_NE(manifest.find(wanted), std::string_view::npos) << wanted;
  }
}

TEST(ProgramResources, TheVersionIsTheProjectVersion) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program().c_str(), &ignored);
  ASSERT_NE(size, 0u);
  std::vector<unsigned char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program().c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size));
  const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
                               std::to_wstring(HIWORD(fixed->dwProductVersionLS));
  EXPECT_EQ(numbers, L"" ARDESIA_PROJECT_VERSION);

  wchar_t* text = nullptr;
  UINT text_size = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\041004B0\\ProductVersion",
                             reinterpret_cast<void**>(&text), &text_size));
  EXPECT_EQ(std::wstring(text), L"" ARDESIA_PROJECT_VERSION);
}

}  // namespace
