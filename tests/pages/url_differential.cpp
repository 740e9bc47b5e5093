// Reads every URL of the corpus with our parser and with the engine's
// `new URL()`, and fails on each case where they read it differently.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <cctype>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "embedded_pages.h"
#include "base/url.h"
#include "url_corpus.h"

namespace urldiff {
namespace {

using nlohmann::json;

constexpr int kEngineTimeoutMs = 60000;
constexpr std::size_t kMinimumCases = 300;

// The parts as `URL` shows them; user and password joined like our userinfo.
constexpr char kReadFields[] = R"(
  JSON.stringify(INPUTS.map((text) => {
    try {
      const u = new URL(text);
      return {href: u.href, protocol: u.protocol,
              userinfo: u.username + (u.password ? ":" + u.password : ""),
              hostname: u.hostname, port: u.port, pathname: u.pathname,
              search: u.search, hash: u.hash};
    } catch (error) {
      return null;
    }
  })))";

json our_fields(const std::string& input) {
  const auto url = ardesia::parse_url(input);
  if (!url) return nullptr;
  return {{"href", url->text},
          {"protocol", url->scheme + ":"},
          {"userinfo", url->userinfo},
          {"hostname", url->host},
          {"port", url->port},
          {"pathname", url->path},
          {"search", url->query.empty() ? "" : "?" + url->query},
          {"hash", url->fragment.empty() ? "" : "#" + url->fragment}};
}

std::optional<json> engine_fields(const std::vector<CorpusCase>& cases) {
  json inputs = json::array();
  for (const auto& c : cases) inputs.push_back(c.input);
  QString script = kReadFields;
  script.replace("INPUTS", QString::fromStdString(inputs.dump(-1, ' ', true)));

  QWebEngineProfile profile;
  QWebEnginePage page(&profile);
  QEventLoop loop;
  QTimer::singleShot(kEngineTimeoutMs, &loop, &QEventLoop::quit);
  std::optional<json> result;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&] {
    page.runJavaScript(script, [&](const QVariant& value) {
      result = json::parse(value.toString().toStdString(), nullptr, false);
      loop.quit();
    });
  });
  page.setHtml("<!doctype html><title>url</title>", QUrl("about:blank"));
  loop.exec();
  if (!result || !result->is_array() || result->size() != cases.size()) return std::nullopt;
  return result;
}

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A percent-encoded byte above 0x7F starts at `i`.
bool high_escape_at(const std::string& text, std::size_t i) {
  return text[i] == '%' && i + 2 < text.size() && is_hex(text[i + 1]) && is_hex(text[i + 2]) &&
         std::string_view("89abcdefABCDEF").find(text[i + 1]) != std::string_view::npos;
}

// The input with what makes a host need IDNA made plain ASCII: each
// non-ASCII character, each percent-encoded byte above 0x7F, each "xn--".
std::string without_idna(const std::string& input) {
  std::string out;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto byte = static_cast<unsigned char>(input[i]);
    if (byte >= 0xc0) {
      out += 'x';
    } else if (byte >= 0x80) {
      continue;  // the rest of a character already replaced
    } else if (high_escape_at(input, i)) {
      out += 'x';
      i += 2;
    } else if (input.compare(i, 4, "xn--") == 0 || input.compare(i, 4, "XN--") == 0) {
      out += "xx--";
      i += 3;
    } else {
      out += input[i];
    }
  }
  return out;
}

// We refuse only because the host needs IDNA: made plain, the URL is ours.
bool refused_for_idna(const std::string& input) {
  const std::string plain = without_idna(input);
  return plain != input && ardesia::parse_url(plain).has_value();
}

// Whether our refusal of a URL the engine reads is the one its group admits.
bool expected_refusal(const CorpusCase& c, const json& engine) {
  switch (c.engine_only) {
    case EngineOnly::None:
      return false;
    case EngineOnly::Idna:
      return refused_for_idna(c.input);
    case EngineOnly::RefusedScheme:
      return engine["protocol"] == "file:" || engine["protocol"] == "filesystem:";
  }
  return false;
}

std::string shown(const json& value) { return value.dump(-1, ' ', true); }

}  // namespace
}  // namespace urldiff

int main(int argc, char* argv[]) {
  using namespace urldiff;
  pagetest::register_app_scheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: url_differential CORPUS.json\n");
    return 2;
  }
  const auto cases = load_corpus(argv[1]);
  const auto engine = engine_fields(cases);
  if (!engine) {
    std::printf("FAIL the engine did not read the corpus\n");
    return 1;
  }

  std::map<std::string, int> counts;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const json ours = our_fields(c.input);
    const json& theirs = (*engine)[i];
    if (ours == theirs) {
      ++counts[ours.is_null() ? "refused by both" : "read alike"];
    } else if (ours.is_null() && expected_refusal(c, theirs)) {
      ++counts[c.engine_only == EngineOnly::Idna
                   ? "refused here for a host that needs IDNA, read by the engine"
                   : "refused here for a file: or filesystem: scheme, read by the engine"];
    } else {
      ++counts["read differently"];
      std::printf("FAIL %s (%s)\n  ours:   %s\n  engine: %s\n", shown(c.input).c_str(),
                  c.group.c_str(), shown(ours).c_str(), shown(theirs).c_str());
    }
  }
  std::printf("%zu URLs\n", cases.size());
  for (const auto& [outcome, count] : counts) std::printf("  %d %s\n", count, outcome.c_str());
  const bool enough = cases.size() >= kMinimumCases;
  if (!enough) std::printf("FAIL fewer than %zu URLs in the corpus\n", kMinimumCases);
  return enough && counts["read differently"] == 0 ? 0 : 1;
}
