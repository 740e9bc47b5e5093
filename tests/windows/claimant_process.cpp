#include "claimant_process.h"

#include <cwchar>

#include "platform/windows/command_line_win.h"
#include "platform/windows/wide_text.h"
#include "win_test_support.h"

namespace ardesia::testing {
namespace {

using platform::UniqueHandle;

// A pipe whose `child_end` the child inherits; the parent's end is not inherited
// by this or any later child.
bool make_pipe(UniqueHandle& read_end, UniqueHandle& write_end, bool child_reads) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &inheritable, 0)) return false;
  read_end = UniqueHandle(read);
  write_end = UniqueHandle(write);
  return SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0) != FALSE;
}

// This process's environment with ARDESIA_PROVA_ISTANZA set to `identifier`,
// as a block for CreateProcessW: the child alone gets it, and tests that
// start claimants of different identifiers at once never meet.
std::wstring environment_with(const std::string& identifier) {
  constexpr std::wstring_view kName = L"ARDESIA_PROVA_ISTANZA=";
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
      const std::wstring_view text(entry);
      if (!text.starts_with(kName)) block.append(text).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
  }
  block.append(kName).append(platform::wide_from_utf8(identifier)).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

}  // namespace

ClaimantProcess::ClaimantProcess(const std::string& identifier,
                                 const std::vector<std::string>& arguments) {
  UniqueHandle child_input;
  UniqueHandle child_output;
  if (!make_pipe(child_input, input_, true) || !make_pipe(output_, child_output, false)) return;
  const auto program = beside_test_program(L"instance_claimant.exe");
  std::vector<std::wstring> wide;
  for (const auto& argument : arguments) wide.push_back(platform::wide_from_utf8(argument));
  std::wstring line = platform::command_line(program.native(), wide);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_input.get();
  startup.hStdOutput = child_output.get();
  startup.hStdError = child_output.get();
  PROCESS_INFORMATION started{};
  std::wstring environment = environment_with(identifier);
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr,
                      &startup, &started)) {
    return;
  }
  process_ = UniqueHandle(started.hProcess);
  thread_ = UniqueHandle(started.hThread);
  id_ = started.dwProcessId;
  // The child's ends close here, so its output ends when it does.
  reader_ = std::thread([this] { read_output(); });
}

ClaimantProcess::~ClaimantProcess() {
  close_input();
  if (process_.valid()) {
    resume();
    if (!wait_exit(std::chrono::seconds(20))) kill();
  }
  if (reader_.joinable()) reader_.join();
}

void ClaimantProcess::read_output() {
  std::string pending;
  char chunk[512];
  DWORD read = 0;
  while (ReadFile(output_.get(), chunk, sizeof chunk, &read, nullptr) && read > 0) {
    pending.append(chunk, read);
    std::lock_guard lock(mutex_);
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      lines_.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
    changed_.notify_all();
  }
  std::lock_guard lock(mutex_);
  output_ended_ = true;
  changed_.notify_all();
}

std::optional<std::string> ClaimantProcess::read_line(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, limit, [this] { return !lines_.empty() || output_ended_; });
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

std::optional<DWORD> ClaimantProcess::wait_exit(std::chrono::milliseconds limit) {
  if (WaitForSingleObject(process_.get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD status = 0;
  GetExitCodeProcess(process_.get(), &status);
  return status;
}

void ClaimantProcess::kill() {
  TerminateProcess(process_.get(), 99);
  WaitForSingleObject(process_.get(), 20'000);
}

}  // namespace ardesia::testing
