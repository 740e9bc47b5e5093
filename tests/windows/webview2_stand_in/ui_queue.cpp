#include "ui_queue.h"

namespace ardesia::stand_in {
namespace {

constexpr UINT kRunPosted = WM_APP + 1;

}  // namespace

std::shared_ptr<UiQueue> UiQueue::make_for_this_thread() {
  std::shared_ptr<UiQueue> queue(new UiQueue());
  if (!queue->window_.valid()) return nullptr;
  SetWindowLongPtrW(queue->window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(queue.get()));
  return queue;
}

UiQueue::UiQueue()
    : class_(L"ArdesiaStandInQueue", &UiQueue::procedure),
      window_(class_.registered()
                  ? CreateWindowExW(0, class_.name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleW(nullptr), nullptr)
                  : nullptr),
      thread_(GetCurrentThreadId()) {}

UiQueue::~UiQueue() {
  if (window_.valid()) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void UiQueue::post(std::function<void()> work) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
    wake = !std::exchange(woken_, true);
  }
  if (wake) PostMessageW(window_.get(), kRunPosted, 0, 0);
}

LRESULT CALLBACK UiQueue::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* queue = reinterpret_cast<UiQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message != kRunPosted || queue == nullptr) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // The work may release the last object holding the queue.
  const auto keep = queue->shared_from_this();
  queue->run_posted();
  return 0;
}

// What is posted while this round runs waits for the next message, so a
// loop that posts forever still lets the thread's other messages through.
void UiQueue::run_posted() {
  std::deque<std::function<void()>> round;
  {
    const std::lock_guard lock(mutex_);
    round.swap(posted_);
    woken_ = false;
  }
  while (!round.empty()) {
    const auto work = std::move(round.front());
    round.pop_front();
    work();
  }
}

}  // namespace ardesia::stand_in
