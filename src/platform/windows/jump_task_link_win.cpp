#include "platform/windows/jump_task_link_win.h"

#include <propkey.h>
#include <propvarutil.h>
#include <windows.h>

#include "platform/windows/prop_variant_win.h"
#include "platform/windows/wide_text.h"

namespace ardesia::platform {

using Microsoft::WRL::ComPtr;

bool write_title_property(IPropertyStore& properties, const std::wstring& title) {
  PropVariant value;
  return SUCCEEDED(InitPropVariantFromString(title.c_str(), value.put())) &&
         SUCCEEDED(properties.SetValue(PKEY_Title, value.get())) && SUCCEEDED(properties.Commit());
}

ComPtr<IShellLinkW> jump_task_link(const ports::JumpTask& task) {
  ComPtr<IShellLinkW> link;
  if (FAILED(
          CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))) {
    return nullptr;
  }
  const std::wstring title = wide_from_utf8(task.title);
  if (FAILED(link->SetPath(task.program.c_str())) ||
      FAILED(link->SetArguments(wide_from_utf8(task.arguments).c_str())) ||
      FAILED(link->SetIconLocation(task.icon.c_str(), 0)) ||
      FAILED(link->SetDescription(title.c_str()))) {
    return nullptr;
  }
  // The jump list shows a task under its title property, not its description.
  ComPtr<IPropertyStore> properties;
  if (FAILED(link.As(&properties)) || !write_title_property(*properties.Get(), title)) {
    return nullptr;
  }
  return link;
}

}  // namespace ardesia::platform
