#include "platform/windows/jump_task_link_win.h"

#include <gtest/gtest.h>

#include <propkey.h>
#include <propvarutil.h>

#include <cstdio>

#include "barra/jump_list.h"
#include "platform/windows/paths_win.h"
#include "platform/windows/prop_variant_win.h"
#include "platform/windows/wide_text.h"

namespace ardesia::platform {
namespace {

using Microsoft::WRL::ComPtr;

struct ComApartment {
  ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComApartment() { CoUninitialize(); }
};

// The title as a store gives it back: its type and text (text only for VT_LPWSTR).
struct StoredTitle {
  HRESULT answer;
  VARTYPE type;
  std::wstring text;
};

StoredTitle stored_title(IPropertyStore& properties) {
  PropVariant value;
  const HRESULT answer = properties.GetValue(PKEY_Title, value.put());
  const VARTYPE type = value.get().vt;
  return {answer, type, type == VT_LPWSTR ? std::wstring(value.get().pwszVal) : std::wstring()};
}

// Written into the system's own property store (which keeps what it is
// given, unchanged), the title is a VT_LPWSTR string, as the shell reads it.
TEST(JumpTaskLink, TitleIsWrittenAsTheStringTypeTheShellReads) {
  const ComApartment com;
  for (const std::wstring title : {L"Giochi", L"Perch\u00E9 s\u00EC \U0001F3B2", L""}) {
    ComPtr<IPropertyStore> properties;
    ASSERT_TRUE(SUCCEEDED(PSCreateMemoryPropertyStore(IID_PPV_ARGS(&properties))));
    ASSERT_TRUE(write_title_property(*properties.Get(), title));
    const StoredTitle stored = stored_title(*properties.Get());
    EXPECT_EQ(stored.answer, S_OK);
    EXPECT_EQ(stored.type, VT_LPWSTR);
    EXPECT_EQ(stored.text, title);
  }
}

// Each task's link carries the program, its argument and the title; the
// title property is read back where the link's own store keeps it (Wine's
// takes it and answers "not implemented" when asked).
TEST(JumpTaskLink, LinkCarriesTheTaskThroughTheShellsOwnObjects) {
  const ComApartment com;
  const auto program = WindowsPaths("it.ardesia.desktop.prova").executable();
  ASSERT_TRUE(program.has_value());
  for (const ports::JumpTask& task : barra::jump_tasks(*program)) {
    const ComPtr<IShellLinkW> link = jump_task_link(task);
    ASSERT_TRUE(link) << task.title;
    wchar_t text[MAX_PATH * 2] = {};
    ASSERT_TRUE(SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, 0)));
    EXPECT_EQ(std::filesystem::path(text), task.program);
    ASSERT_TRUE(SUCCEEDED(link->GetArguments(text, static_cast<int>(std::size(text)))));
    EXPECT_EQ(utf8_from_wide(text), task.arguments);
    ASSERT_TRUE(SUCCEEDED(link->GetDescription(text, static_cast<int>(std::size(text)))));
    EXPECT_EQ(utf8_from_wide(text), task.title);

    ComPtr<IPropertyStore> properties;
    ASSERT_TRUE(SUCCEEDED(link.As(&properties)));
    const StoredTitle stored = stored_title(*properties.Get());
    if (stored.answer == E_NOTIMPL) {
      std::printf("the link's property store does not give values back\n");
      continue;
    }
    EXPECT_EQ(stored.answer, S_OK);
    EXPECT_EQ(stored.type, VT_LPWSTR);
    EXPECT_EQ(utf8_from_wide(stored.text), task.title);
  }
}

}  // namespace
}  // namespace ardesia::platform
