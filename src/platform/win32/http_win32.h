#pragma once

#include <memory>
#include <string>

#include "ports/http.h"
#include "ports/ui_thread.h"

namespace ardesia::win32 {

// HTTPS GET through WinHTTP, one worker thread per request, so the UI thread
// never waits on the network. Results are posted to `ui` and `done` runs
// there. Destroying this object stops its transfers: their `done` never runs,
// and what they downloaded is removed. Use it on the UI thread; `ui` must
// outlive it.
class Http final : public ports::Http {
 public:
  explicit Http(ports::UiThread& ui) : Http(ui, "https") {}
  ~Http() override;
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  void get(const ports::HttpRequest& request, BodyDone done) override;
  void download(const ports::HttpRequest& request, const std::filesystem::path& parent,
                const std::string& file_name, FileDone done) override;

  // The same rules over plain HTTP in place of HTTPS, for the tests against a
  // local server only (no certificate is trusted there).
  static std::unique_ptr<Http> plain_for_tests(ports::UiThread& ui) {
    return std::unique_ptr<Http>(new Http(ui, "http"));
  }

 private:
  struct Delivery;
  Http(ports::UiThread& ui, std::string scheme);
  // Runs `task` on the UI thread unless the Http object has gone by then.
  static void deliver(const std::shared_ptr<Delivery>& delivery, std::function<void()> task);

  std::string scheme_;
  std::shared_ptr<Delivery> delivery_;
};

}  // namespace ardesia::win32
