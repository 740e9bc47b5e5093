#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ports/clock.h"
#include "ports/lifecycle.h"
#include "ports/paths.h"

namespace ardesia::win32 {

class MessageLoop;

// Ends the webviews' browser process and calls `ended` on the UI thread once
// it has exited (the composition closes the WebView2 environment and answers
// from its BrowserProcessExited event). The new program must not share the
// user data folder with a browser that is still running.
using EndBrowser = std::function<void(std::function<void()> ended)>;

// Exit and restart on the message loop.
//
// exit: `before_exit` (the window state is saved there), then the loop ends
// with the code.
//
// restart: the program (`paths.executable()`, else this process's own file)
// is started suspended with this launch's options (its links were carried out
// already); when it cannot be started, nothing else happens and this one goes
// on. Once started, `end_browser` is asked to end the browser, and when it
// says so, or `browser_wait_ms` has passed, the new process is let run and
// this one exits in order with 0. Without `end_browser` that is at once. If
// this object goes while it waits, the suspended process is ended with it.
class Lifecycle final : public ports::Lifecycle {
 public:
  static constexpr std::int64_t kBrowserWaitMs = 10'000;

  Lifecycle(MessageLoop& loop, ports::Clock& clock, const ports::Paths& paths,
            std::function<void()> before_exit, EndBrowser end_browser = {},
            std::int64_t browser_wait_ms = kBrowserWaitMs);
  ~Lifecycle() override;
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  // UI thread only, both.
  void exit(int code) override;
  void restart() override;

 private:
  struct Suspended;
  void let_new_process_run();

  MessageLoop& loop_;
  ports::Clock& clock_;
  const ports::Paths& paths_;
  std::function<void()> before_exit_;
  EndBrowser end_browser_;
  std::int64_t browser_wait_ms_;
  // The started, not yet running new process while the browser ends; the
  // callbacks hold it weakly, so they do nothing once it is gone.
  std::shared_ptr<Suspended> suspended_;
  ports::TimerId wait_timer_ = 0;
};

}  // namespace ardesia::win32
