#include "platform/windows/app_user_model_id_win.h"

#include <shobjidl.h>
#include <windows.h>

#include "platform/windows/wide_text.h"

namespace ardesia::platform {

bool set_process_app_user_model_id(std::string_view app_id) {
  const std::wstring id = wide_from_utf8(app_id);
  return SUCCEEDED(SetCurrentProcessExplicitAppUserModelID(id.c_str()));
}

}  // namespace ardesia::platform
