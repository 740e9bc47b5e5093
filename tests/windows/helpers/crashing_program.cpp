// Installs the crash record and then fails the way the tests ask:
//   crashing_program <record> <version> <fault> <thread>
// fault: "write" (a store to address 0) or the hex code of an exception to
// raise; thread: "main" or "worker" (a thread of its own).
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <string>
#include <thread>

#include "platform/windows/fatal_exceptions_win.h"
#include "platform/windows/win_handles.h"

namespace {

void fail(const std::wstring& fault) {
  if (fault == L"write") {
    // Read through volatile, so the compiler cannot see the address is null.
    volatile std::uintptr_t address = 0;
    *reinterpret_cast<volatile int*>(address) = 1;
  } else {
    RaiseException(static_cast<DWORD>(std::stoul(fault, nullptr, 16)), 0, 0, nullptr);
  }
}

}  // namespace

int main() {
  int count = 0;
  const ardesia::platform::LocalMemory<LPWSTR> owned(CommandLineToArgvW(GetCommandLineW(), &count));
  LPWSTR* arguments = owned.get();
  if (arguments == nullptr || count != 5) return 2;
  const std::wstring version = arguments[2];  // ASCII
  ardesia::platform::install_fatal_exception_record(arguments[1],
                                                    std::string(version.begin(), version.end()));
  const std::wstring fault = arguments[3];
  if (std::wstring(arguments[4]) == L"worker") {
    std::thread(fail, fault).join();
  } else {
    fail(fault);
  }
  return 0;
}
