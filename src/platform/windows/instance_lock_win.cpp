#include "platform/windows/instance_lock_win.h"

namespace ardesia::platform {

bool InstanceLockFile::try_lock() {
  if (held_.valid()) return true;
  // Share mode 0: any other open of the file fails with a sharing violation
  // until this handle is closed.
  // https://learn.microsoft.com/windows/win32/fileio/creating-and-opening-files
  held_ = UniqueHandle(CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                   OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return held_.valid();
}

}  // namespace ardesia::platform
