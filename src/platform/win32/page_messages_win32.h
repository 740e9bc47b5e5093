#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/win32/webview2_sdk_win32.h"
#include "ports/windows.h"

namespace ardesia::win32 {

// The page API's messages on WebView2 (docs/architecture.md, "The WebView2
// messages"): what the shell reads from a page and what it posts back.

// The most a page message may hold: bytes of its JSON text in UTF-8. The page
// API refuses to send a larger call (avvio/page_api.js); the shell drops one.
inline constexpr std::size_t kMaxPageMessageBytes = 64 * 1024;

// {"id": n, "command": "...", "args": "<JSON text>"}: a call, to be answered.
struct PageCall {
  std::uint64_t id = 0;
  std::string command;
  std::string args_json;
  bool operator==(const PageCall&) const = default;
};

// {"drag": true}: the page's drag region was pressed.
struct DragPress {
  bool operator==(const DragPress&) const = default;
};

// Why a message was dropped: nothing done, nothing posted back.
enum class PageMessageRefusal {
  Unreadable,     // WebView2 gave no source or no JSON text
  TooLarge,       // over kMaxPageMessageBytes of JSON in UTF-8
  NotUtf16,       // a lone surrogate: no text JSON.stringify writes
  NotJson,        // not one JSON value
  NotAMessage,    // JSON, but none of the page API's messages
  SourceRefused,  // a drag press from a page its window does not admit
};

using PageMessage = std::variant<PageCall, DragPress, PageMessageRefusal>;

// One message as get_WebMessageAsJson gives it, read on its own.
PageMessage read_page_message(std::wstring_view message_json);

// What the shell posts (PostWebMessageAsJson): the answer to call `id`, the
// application's reply envelope carried as text.
std::wstring reply_message(std::uint64_t id, std::string_view envelope_json);
// An event for the page's listen handlers; nothing when the payload is not
// one JSON value.
std::optional<std::wstring> event_message(std::string_view event, std::string_view payload_json);

// Whether a window (label) admits a page (URL) to the page API at all: the
// application's page_admitted (src/lib/commands.h).
using PageAdmission = std::function<bool(const std::string& label, const std::string& url)>;

// One window's end of the page API. Every message is judged by its own
// source (get_Source), the document that sent it, never by what it says: a
// call goes to the application with it as the caller URL, and the command
// table decides; a drag press moves the window only for an admitted page.
class PageMessages {
 public:
  // The answer to post for a call.
  struct Reply {
    std::wstring message;
    bool operator==(const Reply&) const = default;
  };
  using Received = std::variant<Reply, DragPress, PageMessageRefusal>;

  // `commands` and `admitted` are required; `start_drag` moves the window.
  PageMessages(std::string label, ports::CommandSink commands, PageAdmission admitted,
               std::function<void()> start_drag);

  // A WebMessageReceived event as WebView2 raises it.
  Received receive(ICoreWebView2WebMessageReceivedEventArgs& message) const;
  // The same from its two texts: get_Source, get_WebMessageAsJson.
  Received receive(std::wstring_view source, std::wstring_view message_json) const;

 private:
  std::string label_;
  ports::CommandSink commands_;
  PageAdmission admitted_;
  std::function<void()> start_drag_;
};

}  // namespace ardesia::win32
