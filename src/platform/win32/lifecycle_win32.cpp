#include "platform/win32/lifecycle_win32.h"

#include <windows.h>

#include <string>
#include <vector>

#include "base/path_text.h"
#include "lib/deep_links.h"
#include "platform/win32/message_loop_win32.h"
#include "platform/windows/command_line_win.h"
#include "platform/windows/launch_arguments_win.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"

namespace ardesia::win32 {
namespace {

std::wstring own_program_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

struct Lifecycle::Suspended {
  platform::UniqueHandle process;
  platform::UniqueHandle thread;
};

Lifecycle::Lifecycle(MessageLoop& loop, ports::Clock& clock, const ports::Paths& paths,
                     std::function<void()> before_exit, EndBrowser end_browser,
                     std::int64_t browser_wait_ms)
    : loop_(loop),
      clock_(clock),
      paths_(paths),
      before_exit_(std::move(before_exit)),
      end_browser_(std::move(end_browser)),
      browser_wait_ms_(browser_wait_ms) {}

Lifecycle::~Lifecycle() {
  if (!suspended_) return;
  clock_.cancel(wait_timer_);
  // An abandoned restart: the new process never ran and must not stay behind.
  TerminateProcess(suspended_->process.get(), 1);
}

void Lifecycle::exit(int code) {
  if (before_exit_) before_exit_();
  loop_.quit(code);
}

void Lifecycle::restart() {
  if (suspended_) return;  // one restart at a time
  const auto executable = paths_.executable();
  const std::wstring program =
      executable ? platform::wide_from_utf8(utf8_from_path(*executable)) : own_program_path();
  if (program.empty()) return;

  std::vector<std::string> launch = platform::launch_arguments();
  if (!launch.empty()) launch.erase(launch.begin());
  std::vector<std::wstring> arguments;
  for (const auto& argument : restart_arguments(launch)) {
    arguments.push_back(platform::wide_from_utf8(argument));
  }
  std::wstring command = platform::command_line(program, arguments);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // Suspended: it runs only once the browser of this one has ended. The new
  // process then waits on the single-instance lock until this one is gone.
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &started)) {
    return;  // better the old version than none
  }
  suspended_ = std::make_shared<Suspended>();
  suspended_->process = platform::UniqueHandle(started.hProcess);
  suspended_->thread = platform::UniqueHandle(started.hThread);
  if (!end_browser_) return let_new_process_run();

  const std::weak_ptr<Suspended> waiting = suspended_;
  auto go_on = [this, waiting] {
    if (!waiting.expired()) let_new_process_run();
  };
  wait_timer_ = clock_.run_after(browser_wait_ms_, go_on);
  end_browser_(go_on);
}

void Lifecycle::let_new_process_run() {
  const std::shared_ptr<Suspended> started = std::move(suspended_);
  clock_.cancel(wait_timer_);
  if (ResumeThread(started->thread.get()) == static_cast<DWORD>(-1)) {
    TerminateProcess(started->process.get(), 1);
    return;  // it never ran: this one goes on
  }
  exit(0);
}

}  // namespace ardesia::win32
