#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/windows/win_handles.h"

namespace ardesia::testing {

// Dispatches this thread's messages until `done` holds or `limit` has passed;
// whether `done` held.
bool pump_messages_until(const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::seconds(5));

// A name for a machine-wide object (pipe, event, registry value, folder)
// that no other test process makes: this process's id, which no running
// process shares, a random part against an id used again later, and `what`.
std::wstring unique_name(std::wstring_view what);
// Such a name for the running test, after its name.
std::wstring unique_name_of_this_test();
// The full path of a pipe of such a name.
std::wstring unique_pipe_path();

// A window class under exactly the given name (as the shell's taskbars have),
// unregistered with this object.
class ExactWindowClass {
 public:
  explicit ExactWindowClass(std::wstring name);
  ~ExactWindowClass();
  ExactWindowClass(const ExactWindowClass&) = delete;
  ExactWindowClass& operator=(const ExactWindowClass&) = delete;
  const wchar_t* name() const { return name_.c_str(); }

 private:
  std::wstring name_;
};

// A top-level popup window of that class on the calling thread, not shown.
platform::UniqueWindow make_popup(const wchar_t* class_name, RECT bounds);

// A fresh folder under the user's temporary folder, with a space and a
// non-ASCII letter in its name; removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A program built beside the test program (a helper of these tests).
std::filesystem::path beside_test_program(const wchar_t* file_name);

std::wstring read_utf16_file(const std::filesystem::path& file);
std::string read_bytes(const std::filesystem::path& file);

// An application identifier no other test process uses: the single instance's
// lock file and pipe are named after it.
std::string unique_instance_identifier();

// A manual-reset event, not signalled: for overlapped I/O and stop requests.
HANDLE new_manual_event();

// For a test pipe server's thread: waits for the overlapped operation on
// `pipe` that signals `io_done`, or for `stop`; false when the operation
// failed or the server is stopping (the operation is cancelled first).
bool wait_for_pipe_io(HANDLE pipe, HANDLE stop, HANDLE io_done, OVERLAPPED& overlapped,
                      DWORD& done);

}  // namespace ardesia::testing
