#include "platform/win32/http_win32.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/win32/download_folder_win32.h"
#include "platform/win32/http_transfer_win32.h"

namespace ardesia::win32 {

// What the workers share with this object, which may go before they end.
struct Http::Delivery {
  std::mutex mutex;
  ports::UiThread* ui = nullptr;  // null once the Http object is gone
  std::atomic<bool> stop{false};
};

void Http::deliver(const std::shared_ptr<Delivery>& delivery, std::function<void()> task) {
  std::lock_guard lock(delivery->mutex);
  if (delivery->ui == nullptr) return;
  delivery->ui->post([delivery, task = std::move(task)] {
    if (!delivery->stop.load()) task();
  });
}

Http::Http(ports::UiThread& ui, std::string scheme)
    : scheme_(std::move(scheme)), delivery_(std::make_shared<Delivery>()) {
  delivery_->ui = &ui;
}

Http::~Http() {
  delivery_->stop.store(true);
  std::lock_guard lock(delivery_->mutex);  // waits for a post under way
  delivery_->ui = nullptr;
}

namespace {

DWORD WINAPI run_worker(void* context) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(context));
  (*work)();
  return 0;
}

// Runs `work` on a thread of the process's pool; false when the system
// refuses it. Not a thread of its own for each transfer: under Wine a new
// thread started just after others ended has now and then never run (about
// one download in a hundred, with its reply never coming), and the pool
// starts few threads and keeps them.
bool start_worker(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  // Long: a transfer blocks its thread for up to its whole time limit.
  if (!QueueUserWorkItem(&run_worker, owned.get(), WT_EXECUTELONGFUNCTION)) return false;
  owned.release();
  return true;
}

}  // namespace

void Http::get(const ports::HttpRequest& request, BodyDone done) {
  auto finished = std::make_shared<BodyDone>(std::move(done));
  const bool started = start_worker([delivery = delivery_, scheme = scheme_, request, finished] {
    std::string body;
    const bool ok = run_transfer(
        request, scheme,
        [&body](std::string_view chunk) {
          body.append(chunk);
          return true;
        },
        delivery->stop);
    deliver(delivery, [finished, ok, body = std::move(body)]() mutable {
      (*finished)(ok ? std::optional<std::string>(std::move(body)) : std::nullopt);
    });
  });
  if (!started) deliver(delivery_, [finished] { (*finished)(std::nullopt); });
}

void Http::download(const ports::HttpRequest& request, const std::filesystem::path& parent,
                    const std::string& file_name, FileDone done) {
  auto finished = std::make_shared<FileDone>(std::move(done));
  const bool started =
      start_worker([delivery = delivery_, scheme = scheme_, request, parent, file_name, finished] {
        std::unique_ptr<ports::DownloadedFile> file;
        if (auto target = DownloadTarget::make(parent, file_name)) {
          const bool ok = run_transfer(
              request, scheme, [&target](std::string_view chunk) { return target->write(chunk); },
              delivery->stop);
          // A failed transfer's target goes here, with its partial file.
          if (ok) file = DownloadTarget::finish(std::move(target));
        }
        // Shared, as a task must be copyable; a delivery that never runs
        // removes the file with the task.
        auto result = std::make_shared<std::unique_ptr<ports::DownloadedFile>>(std::move(file));
        deliver(delivery, [finished, result] { (*finished)(std::move(*result)); });
      });
  if (!started) deliver(delivery_, [finished] { (*finished)(nullptr); });
}

}  // namespace ardesia::win32
