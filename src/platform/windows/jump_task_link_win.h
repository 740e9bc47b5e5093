#pragma once

#include <propsys.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <string>

#include "ports/taskbar.h"

namespace ardesia::platform {

// The shell link a jump-list task is made of: the program with the task's
// arguments and icon, titled; null when a step fails.
Microsoft::WRL::ComPtr<IShellLinkW> jump_task_link(const ports::JumpTask& task);

// Writes the title the jump list shows (PKEY_Title) and commits it. The shell
// reads the property as a VT_LPWSTR string, the type InitPropVariantFromString
// makes.
bool write_title_property(IPropertyStore& properties, const std::wstring& title);

}  // namespace ardesia::platform
