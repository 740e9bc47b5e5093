#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ui_queue.h"
#include "websocket_client.h"

namespace ardesia::stand_in {

// One DevTools protocol connection to a browser: commands out, answers and
// events in. A thread of its own reads the socket; answers and events are
// handed to the UI thread's queue, in the order they came.
class DevToolsConnection {
 public:
  // An answer: its result, or its error (one of them is null).
  using Answer = std::function<void(const nlohmann::json& result, const nlohmann::json& error)>;
  // An event: its method, parameters and the session it came on ("" for the browser's own).
  using EventSink = std::function<void(const std::string& method, const nlohmann::json& params,
                                       const std::string& session)>;

  // `closed` runs on the UI thread once the browser closed the connection.
  DevToolsConnection(std::unique_ptr<WebSocketClient> socket, std::shared_ptr<UiQueue> queue,
                     EventSink events, std::function<void()> closed);
  // Stops reading; answers and events not handed over yet are dropped.
  ~DevToolsConnection();
  DevToolsConnection(const DevToolsConnection&) = delete;
  DevToolsConnection& operator=(const DevToolsConnection&) = delete;

  // On the UI thread; `answer` (if any) runs there later.
  void send(const std::string& method, nlohmann::json params = nlohmann::json::object(),
            const std::string& session = {}, Answer answer = {});
  // Waits on this thread for the result, up to `limit`; nullopt on an error,
  // no answer in time or a closed connection. Events meanwhile wait their turn.
  std::optional<nlohmann::json> call(const std::string& method, nlohmann::json params,
                                     const std::string& session, std::chrono::milliseconds limit);
  // Waits on this thread, up to `limit`, for the browser to close the connection.
  bool wait_closed(std::chrono::milliseconds limit);

 private:
  struct Waiter {
    bool done = false;
    nlohmann::json result;
    bool ok = false;
  };
  struct Shared;
  void read();
  std::uint64_t next_id();

  const std::unique_ptr<WebSocketClient> socket_;
  // What the reading thread and the UI thread share; the queued work holds it
  // so it outlives the connection until that work has run (and does nothing).
  const std::shared_ptr<Shared> shared_;
  std::thread reader_;
};

}  // namespace ardesia::stand_in
