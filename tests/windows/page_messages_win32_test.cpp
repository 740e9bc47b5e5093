// The shell's end of the page API on WebView2: the messages as WebView2 hands
// them over (get_Source, get_WebMessageAsJson) and the ones the shell posts.
// WebView2 does not run under Wine: the event's arguments are a stand-in
// that keeps the SDK's contract (texts from CoTaskMemAlloc, the reader frees).
#include "platform/win32/page_messages_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/commands.h"
#include "lib/config.h"
#include "platform/win32/co_task_text_win32.h"
#include "platform/win32/com_object_win32.h"

namespace ardesia::win32 {

void PrintTo(PageMessageRefusal refusal, std::ostream* out) {
  *out << "refusal " << static_cast<int>(refusal);
}

void PrintTo(const PageCall& call, std::ostream* out) {
  *out << "call " << call.id << " " << call.command << " " << call.args_json;
}

namespace {

constexpr wchar_t kSitePage[] = L"https://www.ardesia.example/forum/";
constexpr wchar_t kLettorePage[] = L"ardesia-app://avvio/lettore.html";

// The application's own rule, on the site these tests are for.
Config site_config() {
  Config config;
  config.site_origin = "https://www.ardesia.example";
  return config;
}

struct SinkCall {
  std::string label;
  std::string url;
  std::string command;
  std::string args_json;
  bool operator==(const SinkCall&) const = default;
};

void PrintTo(const SinkCall& c, std::ostream* out) {
  *out << c.label << " | " << c.url << " | " << c.command << " | " << c.args_json;
}

// A window's page API over a recording application that answers every call
// with `envelope`; pages are admitted by the application's rule.
struct Window {
  explicit Window(std::string window_label = "main") : label(std::move(window_label)) {}
  std::string label;
  Config config = site_config();
  std::vector<SinkCall> calls;
  int drags = 0;
  std::string envelope = R"({"ok":true,"value":null})";
  PageMessages messages{label,
                        [this](const std::string& window, const std::string& url,
                               const std::string& command, const std::string& args) {
                          calls.push_back({window, url, command, args});
                          return envelope;
                        },
                        [this](const std::string& window, const std::string& url) {
                          return page_admitted(config, {window, url});
                        },
                        [this] { ++drags; }};
};

// What read_page_message makes of a text.
struct ReadCase {
  const char* what;
  std::wstring message;
  PageMessage read;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

class ReadingAMessage : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingAMessage, GivesTheCallTheDragOrWhyItIsRefused) {
  const auto& c = GetParam();
  EXPECT_EQ(read_page_message(c.message), c.read);
}

using R = PageMessageRefusal;

INSTANTIATE_TEST_SUITE_P(
    Good, ReadingAMessage,
    ::testing::Values(
        ReadCase{"a call as the page API posts it",
                 LR"({"id":1,"command":"set_unread","args":"{\"n\":3}"})",
                 PageCall{1, "set_unread", R"({"n":3})"}},
        ReadCase{"members in another order, with spaces",
                 L" { \"args\" : \"{}\" , \"command\" : \"crash_precedente\" , \"id\" : 2 } ",
                 PageCall{2, "crash_precedente", "{}"}},
        ReadCase{"id 0", LR"({"id":0,"command":"x","args":"{}"})", PageCall{0, "x", "{}"}},
        ReadCase{"the largest id a page can count to",
                 LR"({"id":9007199254740991,"command":"x","args":"{}"})",
                 PageCall{9007199254740991, "x", "{}"}},
        ReadCase{"arguments that are no object are the application's to refuse",
                 LR"({"id":3,"command":"notify","args":"[1, 2"})", PageCall{3, "notify", "[1, 2"}},
        ReadCase{
            "text beyond ASCII, as it is and escaped",
            L"{\"id\":4,\"command\":\"notify\",\"args\":\"{\\\"title\\\":\\\"Caff\u00E8 "
            L"\xD83C\xDFB5 \\u00E8 \\ud83c\\udfb5\\\"}\"}",
            PageCall{4, "notify",
                     "{\"title\":\"Caff\xC3\xA8 \xF0\x9F\x8E\xB5 \xC3\xA8 \xF0\x9F\x8E\xB5\"}"}},
        ReadCase{"a drag press", LR"({"drag":true})", DragPress{}},
        ReadCase{"a drag press with spaces", L" { \"drag\" : true } ", DragPress{}}));

INSTANTIATE_TEST_SUITE_P(
    Malformed, ReadingAMessage,
    ::testing::Values(
        ReadCase{"empty", L"", R::NotJson}, ReadCase{"not JSON", L"{id:1}", R::NotJson},
        ReadCase{"cut short", L"{\"id\":1,", R::NotJson},
        ReadCase{"two values", LR"({"drag":true} {"drag":true})", R::NotJson},
        ReadCase{"a raw control character in a string",
                 std::wstring(LR"({"id":1,"command":"x)") + L'\x01' + LR"(","args":"{}"})",
                 R::NotJson},
        ReadCase{"an escaped lone surrogate", LR"({"id":1,"command":"\ud800","args":"{}"})",
                 R::NotJson},
        ReadCase{"a lone high surrogate",
                 std::wstring(LR"({"id":1,"command":")") + wchar_t{0xD83C} + LR"(","args":"{}"})",
                 R::NotUtf16},
        ReadCase{"a lone low surrogate",
                 std::wstring(LR"({"id":1,"command":")") + wchar_t{0xDFB5} + LR"(","args":"{}"})",
                 R::NotUtf16},
        ReadCase{"a high surrogate at the very end", std::wstring(L"{}") + wchar_t{0xD83C},
                 R::NotUtf16},
        ReadCase{"a string", LR"("{\"id\":1,\"command\":\"x\",\"args\":\"{}\"}")", R::NotAMessage},
        ReadCase{"an array", LR"([1,"x","{}"])", R::NotAMessage},
        ReadCase{"null", L"null", R::NotAMessage}, ReadCase{"a number", L"1", R::NotAMessage},
        ReadCase{"an empty object", L"{}", R::NotAMessage},
        ReadCase{"no id", LR"({"command":"x","args":"{}"})", R::NotAMessage},
        ReadCase{"an id as text", LR"({"id":"1","command":"x","args":"{}"})", R::NotAMessage},
        ReadCase{"a negative id", LR"({"id":-1,"command":"x","args":"{}"})", R::NotAMessage},
        ReadCase{"a fractional id", LR"({"id":1.5,"command":"x","args":"{}"})", R::NotAMessage},
        ReadCase{"an id written as a float", LR"({"id":1e3,"command":"x","args":"{}"})",
                 R::NotAMessage},
        ReadCase{"an id past the safe integers",
                 LR"({"id":9007199254740992,"command":"x","args":"{}"})", R::NotAMessage},
        ReadCase{"an id past 64 bits", LR"({"id":18446744073709551616,"command":"x","args":"{}"})",
                 R::NotAMessage},
        ReadCase{"a null id", LR"({"id":null,"command":"x","args":"{}"})", R::NotAMessage},
        ReadCase{"no command", LR"({"id":1,"args":"{}"})", R::NotAMessage},
        ReadCase{"a command that is a number", LR"({"id":1,"command":5,"args":"{}"})",
                 R::NotAMessage},
        ReadCase{"a command that is an object", LR"({"id":1,"command":{},"args":"{}"})",
                 R::NotAMessage},
        ReadCase{"no args", LR"({"id":1,"command":"x"})", R::NotAMessage},
        ReadCase{"args as an object, not its text", LR"({"id":1,"command":"x","args":{"n":3}})",
                 R::NotAMessage},
        ReadCase{"null args", LR"({"id":1,"command":"x","args":null})", R::NotAMessage},
        ReadCase{"a call that names its own caller",
                 LR"({"id":1,"command":"x","args":"{}","url":"https://www.ardesia.example/"})",
                 R::NotAMessage},
        ReadCase{"a drag that is false", LR"({"drag":false})", R::NotAMessage},
        ReadCase{"a drag that is a number", LR"({"drag":1})", R::NotAMessage},
        ReadCase{"a drag that is text", LR"({"drag":"true"})", R::NotAMessage},
        ReadCase{"a drag with an id", LR"({"drag":true,"id":1})", R::NotAMessage},
        ReadCase{"an event sent back", LR"({"event":"ar-musica","payload":{}})", R::NotAMessage}));

// A call whose JSON text is `bytes` long in UTF-8, padded in its arguments
// with `pad`: one character of `pad.size()` UTF-16 units and `pad_bytes` bytes.
std::wstring call_of_size(std::size_t bytes, const std::wstring& pad, std::size_t pad_bytes) {
  const std::wstring head = LR"({"id":1,"command":"notify","args":")";
  const std::wstring tail = LR"("})";
  const std::size_t frame = head.size() + tail.size();
  EXPECT_EQ((bytes - frame) % pad_bytes, 0u);
  std::wstring text = head;
  for (std::size_t i = 0; i < (bytes - frame) / pad_bytes; ++i) text += pad;
  return text + tail;
}

struct SizeCase {
  const char* what;
  std::size_t bytes;
  std::wstring pad;
  std::size_t pad_bytes;
  bool read;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.what; }

class MessageSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MessageSize, IsBoundInUtf8BytesAsThePageCountsIt) {
  const auto& c = GetParam();
  const std::wstring text = call_of_size(c.bytes, c.pad, c.pad_bytes);
  const PageMessage read = read_page_message(text);
  if (c.read) {
    ASSERT_TRUE(std::holds_alternative<PageCall>(read)) << c.what;
    EXPECT_EQ(std::get<PageCall>(read).args_json.size(), c.bytes - 37);
  } else {
    EXPECT_EQ(read, PageMessage{R::TooLarge});
  }
}

// The call's frame takes 37 bytes: each size leaves a whole number of pads.
constexpr std::size_t kBound = kMaxPageMessageBytes;
INSTANTIATE_TEST_SUITE_P(
    Table, MessageSize,
    ::testing::Values(
        SizeCase{"ASCII at the bound", kBound, L"a", 1, true},
        SizeCase{"ASCII one byte over", kBound + 1, L"a", 1, false},
        SizeCase{"ASCII far over", 4 * kBound, L"a", 1, false},
        SizeCase{"two-byte letters as near the bound as they fit", kBound - 1, L"\u00E8", 2, true},
        SizeCase{"two-byte letters over in bytes, under in units", kBound + 1, L"\u00E8", 2, false},
        SizeCase{"three-byte letters at the bound", kBound, L"\u20AC", 3, true},
        SizeCase{"three-byte letters over in bytes, under in units", kBound + 3, L"\u20AC", 3,
                 false},
        SizeCase{"surrogate pairs as near the bound as they fit", kBound - 3,
                 std::wstring{wchar_t{0xD83C}, wchar_t{0xDFB5}}, 4, true},
        SizeCase{"surrogate pairs over in bytes, under in units", kBound + 1,
                 std::wstring{wchar_t{0xD83C}, wchar_t{0xDFB5}}, 4, false},
        SizeCase{"surrogate pairs over in units too", 2 * kBound - 35,
                 std::wstring{wchar_t{0xD83C}, wchar_t{0xDFB5}}, 4, false}));

TEST(PageMessages, ACallReachesTheApplicationWithItsOwnSourceAndIsAnswered) {
  Window window;
  window.envelope = "{\"ok\":true,\"value\":\"Caff\xC3\xA8 \xF0\x9F\x8E\xB5\"}";
  const auto received =
      window.messages.receive(kSitePage, LR"({"id":7,"command":"set_unread","args":"{\"n\":3}"})");
  EXPECT_EQ(received, PageMessages::Received{PageMessages::Reply{
                          L"{\"id\":7,\"reply\":\"{\\\"ok\\\":true,\\\"value\\\":\\\"Caff\u00E8 "
                          L"\xD83C\xDFB5\\\"}\"}"}});
  EXPECT_EQ(window.calls, (std::vector<SinkCall>{{"main", "https://www.ardesia.example/forum/",
                                                  "set_unread", R"({"n":3})"}}));
  EXPECT_EQ(window.drags, 0);
}

// The command table judges a call's caller, whatever its source: the
// application's refusal is the answer, as on the other shell.
TEST(PageMessages, EachCallIsJudgedByItsOwnSourceNeverByAnEarlierOne) {
  Window lettore("lettore");
  lettore.envelope = R"({"ok":false,"error":"media_stato not allowed"})";
  const std::wstring call = LR"({"id":1,"command":"media_stato","args":"{}"})";
  const std::wstring sources[] = {kLettorePage, L"https://evil.example/", L"",
                                  L"ardesia-app://avvio/men\u00F9.html"};
  for (const auto& source : sources) {
    EXPECT_EQ(lettore.messages.receive(source, call),
              PageMessages::Received{PageMessages::Reply{
                  LR"({"id":1,"reply":"{\"ok\":false,\"error\":\"media_stato not allowed\"}"})"}});
  }
  EXPECT_EQ(lettore.calls,
            (std::vector<SinkCall>{
                {"lettore", "ardesia-app://avvio/lettore.html", "media_stato", "{}"},
                {"lettore", "https://evil.example/", "media_stato", "{}"},
                {"lettore", "", "media_stato", "{}"},
                {"lettore", "ardesia-app://avvio/men\xC3\xB9.html", "media_stato", "{}"}}));
}

TEST(PageMessages, AMalformedMessageDoesNothingAndIsNotAnswered) {
  Window window;
  EXPECT_EQ(window.messages.receive(kSitePage, LR"({"id":1,"command":"x"})"),
            PageMessages::Received{R::NotAMessage});
  EXPECT_EQ(window.messages.receive(kSitePage, call_of_size(kBound + 1, L"a", 1)),
            PageMessages::Received{R::TooLarge});
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(window.drags, 0);
}

// A drag press is no command: the window moves only for a page it admits,
// by the application's rule.
struct DragCase {
  const char* what;
  std::string window;
  std::wstring source;
  bool moves;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.what; }

class DragSource : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragSource, MovesTheWindowOnlyForAPageItAdmits) {
  const auto& c = GetParam();
  Window window(c.window);
  const auto received = window.messages.receive(c.source, LR"({"drag":true})");
  EXPECT_EQ(received, c.moves ? PageMessages::Received{DragPress{}}
                              : PageMessages::Received{R::SourceRefused});
  EXPECT_EQ(window.drags, c.moves ? 1 : 0);
  EXPECT_TRUE(window.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragSource,
    ::testing::Values(
        DragCase{"the mini player's page", "lettore", kLettorePage, true},
        DragCase{"the quick menu's page", "menu", L"ardesia-app://avvio/menu.html", true},
        DragCase{"the start page in main", "main", L"ardesia-app://avvio/index.html?p=/x", true},
        DragCase{"a site page in main", "main", kSitePage, true},
        DragCase{"the bare site domain in main", "main", L"https://ardesia.example/", true},
        DragCase{"a site page in the mini player", "lettore", kSitePage, false},
        DragCase{"another origin", "main", L"https://evil.example/", false},
        DragCase{"a look-alike host", "main", L"https://www.ardesia.example.evil.com/", false},
        DragCase{"plain http", "main", L"http://www.ardesia.example/forum/", false},
        DragCase{"another port", "main", L"https://www.ardesia.example:8443/", false},
        DragCase{"the app scheme, another host", "lettore", L"ardesia-app://evil/lettore.html",
                 false},
        DragCase{"a frame's srcdoc", "main", L"about:srcdoc", false},
        DragCase{"a blank document", "lettore", L"about:blank", false},
        DragCase{"a blob of the site", "main", L"blob:https://www.ardesia.example/6f1c", false},
        DragCase{"a data document", "main", L"data:text/html,<p>x</p>", false},
        DragCase{"no source", "main", L"", false}));

// WebMessageReceived's arguments as WebView2 gives them: each getter hands
// over a CoTaskMemAlloc copy, or fails.
class StandInMessage final : public ComObject<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  StandInMessage(std::optional<std::wstring> source, std::optional<std::wstring> json)
      : source_(std::move(source)), json_(std::move(json)) {}

  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override {
    return hand_over(source_, source);
  }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override {
    return hand_over(json_, json);
  }
  // The page API posts objects, never strings.
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override {
    *text = nullptr;
    return E_INVALIDARG;
  }

 private:
  static HRESULT hand_over(const std::optional<std::wstring>& value, LPWSTR* out) {
    *out = nullptr;
    if (!value) return E_FAIL;
    *out = co_task_copy(*value);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  std::optional<std::wstring> source_;
  std::optional<std::wstring> json_;
};

struct EventArgsCase {
  const char* what;
  std::optional<std::wstring> source;
  std::optional<std::wstring> json;
  PageMessages::Received received;
  int drags;
};

void PrintTo(const EventArgsCase& c, std::ostream* out) { *out << c.what; }

class MessageEvent : public ::testing::TestWithParam<EventArgsCase> {};

TEST_P(MessageEvent, IsReadFromItsSourceAndJsonText) {
  const auto& c = GetParam();
  Window window("lettore");
  const auto args = make_com_object<StandInMessage>(c.source, c.json);
  EXPECT_EQ(window.messages.receive(*args.Get()), c.received);
  EXPECT_EQ(window.drags, c.drags);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageEvent,
    ::testing::Values(
        EventArgsCase{"a drag press from the page", kLettorePage, L"{\"drag\":true}", DragPress{},
                      1},
        EventArgsCase{"a drag press from another page", L"https://evil.example/",
                      L"{\"drag\":true}", R::SourceRefused, 0},
        EventArgsCase{"a call", kLettorePage, LR"({"id":2,"command":"media_toggle","args":"{}"})",
                      PageMessages::Reply{LR"({"id":2,"reply":"{\"ok\":true,\"value\":null}"})"},
                      0},
        EventArgsCase{"no source", std::nullopt, L"{\"drag\":true}", R::Unreadable, 0},
        EventArgsCase{"no JSON text", kLettorePage, std::nullopt, R::Unreadable, 0}));

struct EventCase {
  const char* what;
  std::string event;
  std::string payload;
  std::optional<std::wstring> message;
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << c.what; }

class EventMessages : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventMessages, CarryTheNameAndTheApplicationsPayload) {
  const auto& c = GetParam();
  EXPECT_EQ(event_message(c.event, c.payload), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventMessages,
    ::testing::Values(
        EventCase{"the music state", "ar-musica", R"({"titolo":"T","suona":true})",
                  LR"({"event":"ar-musica","payload":{"titolo":"T","suona":true}})"},
        EventCase{"a payload that is not an object", "x", "null",
                  LR"({"event":"x","payload":null})"},
        EventCase{"a payload kept as written", "x", R"( [1, 2.50] )",
                  LR"({"event":"x","payload": [1, 2.50] })"},
        EventCase{"a name that needs quoting", "a\"b\\c", "1",
                  LR"({"event":"a\"b\\c","payload":1})"},
        EventCase{
            "text beyond ASCII", "ar-musica", "{\"titolo\":\"Caff\xC3\xA8 \xF0\x9F\x8E\xB5\"}",
            L"{\"event\":\"ar-musica\",\"payload\":{\"titolo\":\"Caff\u00E8 \xD83C\xDFB5\"}}"},
        EventCase{"an empty payload", "x", "", std::nullopt},
        EventCase{"a payload cut short", "x", R"({"titolo":)", std::nullopt},
        EventCase{"two values", "x", "{} {}", std::nullopt},
        EventCase{"a payload that is not UTF-8", "x", "\"\xFF\"", std::nullopt},
        EventCase{"a payload that would close the message early", "x", R"(1},"payload":{"a":2)",
                  std::nullopt}));

struct ReplyCase {
  const char* what;
  std::uint64_t id;
  std::string envelope;
  std::wstring message;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.what; }

class ReplyMessages : public ::testing::TestWithParam<ReplyCase> {};

// The page reads the envelope back with JSON.parse: it must arrive as the
// application wrote it, whatever it holds.
TEST_P(ReplyMessages, CarryTheEnvelopeAsTextForItsCall) {
  const auto& c = GetParam();
  EXPECT_EQ(reply_message(c.id, c.envelope), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplyMessages,
    ::testing::Values(
        ReplyCase{"a refusal", 3, R"({"ok":false,"error":"x not allowed"})",
                  LR"({"id":3,"reply":"{\"ok\":false,\"error\":\"x not allowed\"}"})"},
        ReplyCase{"the largest id", 9007199254740991, "{}",
                  LR"({"id":9007199254740991,"reply":"{}"})"},
        ReplyCase{"text beyond ASCII and escapes", 1,
                  "{\"ok\":true,\"value\":\"\xC3\xA8\\n\xF0\x9F\x8E\xB5\"}",
                  L"{\"id\":1,\"reply\":\"{\\\"ok\\\":true,\\\"value\\\":\\\"\u00E8\\\\n"
                  L"\xD83C\xDFB5\\\"}\"}"}));

}  // namespace
}  // namespace ardesia::win32
