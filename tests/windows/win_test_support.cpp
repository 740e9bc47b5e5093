#include "win_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace ardesia::testing {

bool pump_messages_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // done is asked before the deadline is checked, so a condition that already holds succeeds even
  // with a zero limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Wakes for new messages, or after 20 ms so that a condition changed without a message is
    // still noticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

std::wstring unique_name(std::wstring_view what) {
  std::random_device random;
  const std::uint64_t random_part = (std::uint64_t{random()} << 32) | random();
  return L"ardesia-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(random_part) + L"-" + std::wstring(what);
}

std::wstring unique_name_of_this_test() {
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return unique_name(std::wstring(name.begin(), name.end()));  // ASCII, as C++ names are
}

std::wstring unique_pipe_path() { return L"\\\\.\\pipe\\" + unique_name(L"pipe"); }

ExactWindowClass::ExactWindowClass(std::wstring name) : name_(std::move(name)) {
  WNDCLASSEXW description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = &DefWindowProcW;
  description.hInstance = GetModuleHandleW(nullptr);
  description.lpszClassName = name_.c_str();
  RegisterClassExW(&description);
}

ExactWindowClass::~ExactWindowClass() {
  UnregisterClassW(name_.c_str(), GetModuleHandleW(nullptr));
}

platform::UniqueWindow make_popup(const wchar_t* class_name, RECT bounds) {
  // RECT holds edges while the call takes a size: left 10 and right 110 give a width of 100.
  return platform::UniqueWindow(CreateWindowExW(WS_EX_TOOLWINDOW, class_name, L"", WS_POPUP,
                                                bounds.left, bounds.top, bounds.right - bounds.left,
                                                bounds.bottom - bounds.top, nullptr, nullptr,
                                                GetModuleHandleW(nullptr), nullptr));
}

TempFolder::TempFolder()
    : path_(std::filesystem::temp_directory_path() / unique_name(L"prova \u00F2")) {
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a file still in use from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path beside_test_program(const wchar_t* file_name) {
  std::wstring own(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    // A path that does not fit is cut and the full buffer size returned, so only a smaller length
    // is complete; otherwise the buffer doubles, 260 to 520.
    if (length < own.size()) {
      own.resize(length);
      break;
    }
    own.resize(own.size() * 2);
  }
  return std::filesystem::path(own).parent_path() / file_name;
}

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring read_utf16_file(const std::filesystem::path& file) {
  const std::string bytes = read_bytes(file);
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  // The bytes are copied unconverted, so a byte order mark stays as the first unit.
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  return text;
}

std::string unique_instance_identifier() {
  const std::wstring name = unique_name(L"instance");
  return std::string(name.begin(), name.end());  // ASCII
}

HANDLE new_manual_event() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

bool wait_for_pipe_io(HANDLE pipe, HANDLE stop, HANDLE io_done, OVERLAPPED& overlapped,
                      DWORD& done) {
  // When both are signalled the lower index is reported, so stop wins.
  const HANDLE events[] = {stop, io_done};
  const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
  if (woken != WAIT_OBJECT_0 + 1) CancelIoEx(pipe, &overlapped);
  // Waits even after cancelling, because the system may use the OVERLAPPED and its buffer until
  // the operation has ended.
  const bool finished = GetOverlappedResult(pipe, &overlapped, &done, TRUE) != FALSE;
  // An operation can still complete before the cancel reaches it; that counts as stopping too.
  return finished && woken == WAIT_OBJECT_0 + 1;
}

}  // namespace ardesia::testing
