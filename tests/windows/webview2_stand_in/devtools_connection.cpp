#include "devtools_connection.h"

#include <windows.h>

#include <cstdio>

namespace ardesia::stand_in {
namespace {

// ARDESIA_STAND_IN_DEVTOOLS_TRACE set: every command and event, shortened,
// on standard error, so a failing test shows what the engine did.
void trace(const char* direction, const nlohmann::json& message) {
  static const bool tracing =
      GetEnvironmentVariableW(L"ARDESIA_STAND_IN_DEVTOOLS_TRACE", nullptr, 0) != 0;
  if (!tracing) return;
  std::fprintf(stderr, "devtools %s %s\n", direction,
               message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                   .substr(0, 400)
                   .c_str());
}

}  // namespace

using nlohmann::json;

struct DevToolsConnection::Shared {
  std::shared_ptr<UiQueue> queue;
  EventSink events;
  std::function<void()> closed;
  std::mutex mutex;
  std::condition_variable answered;
  bool ended = false;     // the socket closed
  bool detached = false;  // the connection is gone: queued work does nothing
  std::uint64_t last_id = 0;
  std::map<std::uint64_t, Answer> answers;
  std::map<std::uint64_t, Waiter*> waiters;
};

DevToolsConnection::DevToolsConnection(std::unique_ptr<WebSocketClient> socket,
                                       std::shared_ptr<UiQueue> queue, EventSink events,
                                       std::function<void()> closed)
    : socket_(std::move(socket)), shared_(std::make_shared<Shared>()) {
  shared_->queue = std::move(queue);
  shared_->events = std::move(events);
  shared_->closed = std::move(closed);
  reader_ = std::thread([this] { read(); });
}

DevToolsConnection::~DevToolsConnection() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->detached = true;
  }
  socket_->shut_down();
  reader_.join();
}

std::uint64_t DevToolsConnection::next_id() {
  const std::lock_guard lock(shared_->mutex);
  return ++shared_->last_id;
}

void DevToolsConnection::send(const std::string& method, json params, const std::string& session,
                              Answer answer) {
  const std::uint64_t id = next_id();
  json command{{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!session.empty()) command["sessionId"] = session;
  if (answer) {
    const std::lock_guard lock(shared_->mutex);
    shared_->answers[id] = std::move(answer);
  }
  trace(">", command);
  socket_->send_text(command.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::optional<json> DevToolsConnection::call(const std::string& method, json params,
                                             const std::string& session,
                                             std::chrono::milliseconds limit) {
  Waiter waiter;
  const std::uint64_t id = next_id();
  json command{{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!session.empty()) command["sessionId"] = session;
  std::unique_lock lock(shared_->mutex);
  if (shared_->ended) return std::nullopt;
  shared_->waiters[id] = &waiter;
  lock.unlock();
  trace(">", command);
  const bool sent = socket_->send_text(command.dump());
  lock.lock();
  if (sent) {
    shared_->answered.wait_for(lock, limit, [&] { return waiter.done || shared_->ended; });
  }
  shared_->waiters.erase(id);
  if (!waiter.done || !waiter.ok) return std::nullopt;
  return std::move(waiter.result);
}

bool DevToolsConnection::wait_closed(std::chrono::milliseconds limit) {
  std::unique_lock lock(shared_->mutex);
  return shared_->answered.wait_for(lock, limit, [&] { return shared_->ended; });
}

void DevToolsConnection::read() {
  const auto on_ui = [shared = shared_](std::function<void()> work) {
    shared->queue->post([shared, work = std::move(work)] {
      {
        const std::lock_guard lock(shared->mutex);
        if (shared->detached) return;
      }
      work();
    });
  };
  while (auto text = socket_->receive()) {
    json message = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!message.is_object()) continue;
    if (message.contains("id") && message["id"].is_number_unsigned()) {
      const auto id = message["id"].get<std::uint64_t>();
      const bool ok = !message.contains("error");
      json body = ok ? message.value("result", json::object()) : message["error"];
      const std::lock_guard lock(shared_->mutex);
      if (const auto waiting = shared_->waiters.find(id); waiting != shared_->waiters.end()) {
        waiting->second->done = true;
        waiting->second->ok = ok;
        waiting->second->result = std::move(body);
        shared_->answered.notify_all();
      } else if (const auto found = shared_->answers.find(id); found != shared_->answers.end()) {
        auto answer = std::move(found->second);
        shared_->answers.erase(found);
        on_ui([answer = std::move(answer), ok, body = std::move(body)] {
          answer(ok ? body : json(), ok ? json() : body);
        });
      }
      continue;
    }
    if (!message.contains("method") || !message["method"].is_string()) continue;
    trace("<", message);
    on_ui([shared = shared_, method = message["method"].get<std::string>(),
           params = message.value("params", json::object()),
           session = message.value("sessionId", std::string())] {
      shared->events(method, params, session);
    });
  }
  std::map<std::uint64_t, Answer> unanswered;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->ended = true;
    unanswered.swap(shared_->answers);
    shared_->answered.notify_all();
  }
  // What was asked of a browser that is gone fails, as its calls would.
  on_ui([shared = shared_, unanswered = std::move(unanswered)] {
    for (const auto& [id, answer] : unanswered) answer(json(), json{{"message", "closed"}});
    if (shared->closed) shared->closed();
  });
}

}  // namespace ardesia::stand_in
