#include "platform/win32/page_messages_win32.h"

#include <utility>

#include "base/json.h"
#include "platform/win32/co_task_text_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

// Ids the page can tell apart: JavaScript's safe integers.
constexpr std::uint64_t kMaxCallId = (std::uint64_t{1} << 53) - 1;

bool is_high_surrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The bytes of `text` in UTF-8, as the page's TextEncoder counts them;
// nothing when a surrogate stands alone.
std::optional<std::size_t> utf8_size(std::wstring_view text) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i];
    if (is_high_surrogate(unit)) {
      if (i + 1 == text.size() || !is_low_surrogate(text[i + 1])) return std::nullopt;
      bytes += 4;
      ++i;
    } else if (is_low_surrogate(unit)) {
      return std::nullopt;
    } else {
      bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    }
  }
  return bytes;
}

bool is_drag(const Json& message) {
  return message.size() == 1 && message.contains("drag") && message["drag"] == true;
}

// {"id": n, "command": "...", "args": "<JSON text>"} and nothing more.
std::optional<PageCall> read_call(const Json& message) {
  if (message.size() != 3) return std::nullopt;
  const auto id = message.find("id");
  const auto command = message.find("command");
  const auto args = message.find("args");
  if (id == message.end() || command == message.end() || args == message.end()) {
    return std::nullopt;
  }
  if (!id->is_number_unsigned() || !command->is_string() || !args->is_string()) {
    return std::nullopt;
  }
  const auto number = id->get<std::uint64_t>();
  if (number > kMaxCallId) return std::nullopt;
  return PageCall{number, command->get<std::string>(), args->get<std::string>()};
}

std::string dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A text WebView2 hands over (freed here), or nothing when it gave none.
template <typename Getter>
std::optional<std::wstring> co_task_result(Getter get) {
  LPWSTR text = nullptr;
  const HRESULT result = get(&text);
  const bool given = text != nullptr;
  std::wstring value = take_co_task_text(text);
  if (FAILED(result) || !given) return std::nullopt;
  return value;
}

}  // namespace

PageMessage read_page_message(std::wstring_view message_json) {
  // UTF-8 takes at least one byte per UTF-16 unit: a text over the bound in
  // units is over it in bytes, and is not read at all.
  if (message_json.size() > kMaxPageMessageBytes) return PageMessageRefusal::TooLarge;
  const auto bytes = utf8_size(message_json);
  if (!bytes) return PageMessageRefusal::NotUtf16;
  if (*bytes > kMaxPageMessageBytes) return PageMessageRefusal::TooLarge;

  const Json message = Json::parse(platform::utf8_from_wide(message_json), nullptr, false);
  if (message.is_discarded()) return PageMessageRefusal::NotJson;
  if (!message.is_object()) return PageMessageRefusal::NotAMessage;
  if (is_drag(message)) return DragPress{};
  if (auto call = read_call(message)) return std::move(*call);
  return PageMessageRefusal::NotAMessage;
}

std::wstring reply_message(std::uint64_t id, std::string_view envelope_json) {
  return platform::wide_from_utf8(dump(Json{{"id", id}, {"reply", envelope_json}}));
}

std::optional<std::wstring> event_message(std::string_view event, std::string_view payload_json) {
  if (!Json::accept(payload_json)) return std::nullopt;
  // The payload goes as the application wrote it.
  std::string message = R"({"event":)" + dump(Json(event)) + R"(,"payload":)";
  message += payload_json;
  message += '}';
  return platform::wide_from_utf8(message);
}

PageMessages::PageMessages(std::string label, ports::CommandSink commands, PageAdmission admitted,
                           std::function<void()> start_drag)
    : label_(std::move(label)),
      commands_(std::move(commands)),
      admitted_(std::move(admitted)),
      start_drag_(std::move(start_drag)) {}

PageMessages::Received PageMessages::receive(
    ICoreWebView2WebMessageReceivedEventArgs& message) const {
  const auto source = co_task_result([&](LPWSTR* text) { return message.get_Source(text); });
  const auto json =
      co_task_result([&](LPWSTR* text) { return message.get_WebMessageAsJson(text); });
  if (!source || !json) return PageMessageRefusal::Unreadable;
  return receive(*source, *json);
}

PageMessages::Received PageMessages::receive(std::wstring_view source,
                                             std::wstring_view message_json) const {
  const PageMessage message = read_page_message(message_json);
  if (const auto* refusal = std::get_if<PageMessageRefusal>(&message)) return *refusal;
  const std::string caller_url = platform::utf8_from_wide(source);
  if (const auto* call = std::get_if<PageCall>(&message)) {
    // The command table judges the caller, as for the other shell; its
    // refusal is an answer the page can read.
    const std::string envelope = commands_(label_, caller_url, call->command, call->args_json);
    return Reply{reply_message(call->id, envelope)};
  }
  if (!admitted_(label_, caller_url)) return PageMessageRefusal::SourceRefused;
  if (start_drag_) start_drag_();
  return DragPress{};
}

}  // namespace ardesia::win32
