#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "sdk.h"

namespace ardesia::stand_in {

// The handlers of one event, each under its EventRegistrationToken. Tokens
// are unique in the process, so a token of one event never removes a
// handler of another.
template <typename Handler>
class EventSource {
 public:
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    if (handler == nullptr || token == nullptr) return E_POINTER;
    token->value = next_token();
    handlers_.emplace_back(token->value, handler);
    return S_OK;
  }

  // An unknown token is no error, as in the runtime.
  HRESULT remove(EventRegistrationToken token) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first == token.value; });
    return S_OK;
  }

  // Invokes the handlers in the order they were added; one removed by an
  // earlier handler of the same round is not invoked.
  template <typename... Arguments>
  void raise(Arguments... arguments) const {
    const auto round = handlers_;
    for (const auto& [token, handler] : round) {
      if (registered(token)) handler->Invoke(arguments...);
    }
  }

  void clear() { handlers_.clear(); }

 private:
  static std::int64_t next_token() {
    static std::atomic<std::int64_t> last{0};
    return ++last;
  }
  bool registered(std::int64_t token) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& entry) { return entry.first == token; });
  }

  std::vector<std::pair<std::int64_t, ComPtr<Handler>>> handlers_;
};

}  // namespace ardesia::stand_in
