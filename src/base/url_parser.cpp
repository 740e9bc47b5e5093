#include "base/url_parser.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/url.h"
#include "base/url_encoding.h"
#include "base/url_host.h"

namespace ardesia::url_parts {
namespace {

struct WebScheme {
  std::string_view name;
  int default_port;  // 0: none
  // Registered with host syntax: the engine drops userinfo and port.
  bool host_only;
};

constexpr std::array<WebScheme, 6> kWebSchemes{{
    {"ftp", 21, false},
    {"http", 80, false},
    {"https", 443, false},
    {"ws", 80, false},
    {"wss", 443, false},
    {kAppScheme, 0, true},
}};

// The engine reads file URLs by the rules of the system it runs on, and
// filesystem URLs around a second URL; no caller takes either: refused.
constexpr std::array<std::string_view, 2> kRefusedSchemes{"file", "filesystem"};

// The engine gives mailto: no fragment: "#" belongs to the path or the query.
constexpr std::string_view kMailtoScheme = "mailto";

const WebScheme* find_web_scheme(std::string_view scheme) {
  const auto found = std::find_if(kWebSchemes.begin(), kWebSchemes.end(),
                                  [scheme](const WebScheme& s) { return s.name == scheme; });
  return found == kWebSchemes.end() ? nullptr : &*found;
}

bool is_unreserved(int byte) {
  return byte >= 0 &&
         (is_ascii_alpha(static_cast<char>(byte)) || is_ascii_digit(static_cast<char>(byte)) ||
          byte == '-' || byte == '.' || byte == '_' || byte == '~');
}

// The engine writes "%41" as "A" in a path, and refuses a NUL there, raw or
// encoded. nullopt refuses the URL.
std::optional<std::string> unescaped_segment(std::string_view segment) {
  std::string out;
  std::vector<std::size_t> lone_percents;  // each "%" that starts no escape
  for (std::size_t i = 0; i < segment.size(); ++i) {
    const int byte = escaped_byte_at(segment, i);
    if (byte == 0) return std::nullopt;
    if (is_unreserved(byte)) {
      out += static_cast<char>(byte);
      i += 2;
      continue;
    }
    if (byte < 0 && segment[i] == '%') lone_percents.push_back(out.size());
    out += segment[i];
  }
  // A lone "%" that an unescaped character turned into an escape ("%%41e"
  // would read "%Ae") is written "%25", as the engine does.
  for (auto at = lone_percents.rbegin(); at != lone_percents.rend(); ++at) {
    if (escaped_byte_at(out, *at) >= 0) out.replace(*at, 1, "%25");
  }
  return out;
}

// Spaces and control characters around a URL are dropped, and tabs and
// newlines anywhere in it, except in text that starts "data:", where the
// engine keeps them (and encodes them).
std::string strip_input(std::string_view text) {
  const bool keeps_whitespace = text.starts_with("data:");
  const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && is_c0_or_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_c0_or_space(text.back())) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (keeps_whitespace || (c != '\t' && c != '\n' && c != '\r')) out += c;
  }
  return out;
}

enum class State {
  SchemeStart,
  Scheme,
  AuthoritySlashes,
  AuthorityIgnoreSlashes,
  Authority,
  Host,
  Port,
  PathStart,
  Path,
  OpaquePath,
  Query,
  Fragment,
};

constexpr int kEnd = -1;

// The standard's state machine for an absolute URL. Each state reads one
// character, or kEnd past the last one, and may step the position back to
// have a character read again.
class UrlParser {
 public:
  explicit UrlParser(std::string input) : input_(std::move(input)) {}

  std::optional<UrlRecord> run() {
    const auto size = static_cast<std::ptrdiff_t>(input_.size());
    for (pos_ = 0;; ++pos_) {
      const int c =
          pos_ < size ? static_cast<unsigned char>(input_[static_cast<std::size_t>(pos_)]) : kEnd;
      if (!step(c)) return std::nullopt;
      if (pos_ >= size) return url_;
    }
  }

 private:
  bool step(int c) {
    switch (state_) {
      case State::SchemeStart:
        return scheme_start(c);
      case State::Scheme:
        return scheme(c);
      case State::AuthoritySlashes:
        return authority_slashes(c);
      case State::AuthorityIgnoreSlashes:
        return authority_ignore_slashes(c);
      case State::Authority:
        return authority(c);
      case State::Host:
        return host(c);
      case State::Port:
        return port(c);
      case State::PathStart:
        return path_start(c);
      case State::Path:
        return path(c);
      case State::OpaquePath:
        return opaque_path(c);
      case State::Query:
        return query(c);
      case State::Fragment:
        return fragment(c);
    }
    return false;
  }

  static bool is_slash(int c) { return c == '/' || c == '\\'; }
  static bool ends_authority(int c) { return c == kEnd || is_slash(c) || c == '?' || c == '#'; }
  bool remaining_starts_with(char c) const {
    const auto next = static_cast<std::size_t>(pos_ + 1);
    return next < input_.size() && input_[next] == c;
  }
  void go(State next) { state_ = next; }
  void go_back(State next) {
    state_ = next;
    --pos_;
  }

  bool scheme_start(int c) {
    if (c == kEnd || !is_ascii_alpha(static_cast<char>(c))) return false;
    buffer_ += ascii_lower(static_cast<char>(c));
    go(State::Scheme);
    return true;
  }

  bool scheme(int c) {
    if (c != kEnd && (is_ascii_alpha(static_cast<char>(c)) ||
                      is_ascii_digit(static_cast<char>(c)) || c == '+' || c == '-' || c == '.')) {
      buffer_ += ascii_lower(static_cast<char>(c));
      return true;
    }
    if (c != ':') return false;  // no scheme: relative text
    if (std::find(kRefusedSchemes.begin(), kRefusedSchemes.end(), buffer_) !=
        kRefusedSchemes.end()) {
      return false;
    }
    url_.scheme = std::move(buffer_);
    buffer_.clear();
    web_ = find_web_scheme(url_.scheme);
    mailto_ = url_.scheme == kMailtoScheme;
    if (web_ != nullptr) {
      go(State::AuthoritySlashes);
    } else {
      // The engine gives no other scheme an authority: "foo://h/x" is all path.
      url_.opaque_path.emplace();
      go(State::OpaquePath);
    }
    return true;
  }

  bool authority_slashes(int c) {
    if (c == '/' && remaining_starts_with('/')) {
      go(State::AuthorityIgnoreSlashes);
      ++pos_;
    } else {
      go_back(State::AuthorityIgnoreSlashes);
    }
    return true;
  }

  bool authority_ignore_slashes(int c) {
    if (!is_slash(c)) go_back(State::Authority);
    return true;
  }

  bool authority(int c) {
    if (c == '@') {
      if (at_sign_seen_) buffer_.insert(0, "%40");
      at_sign_seen_ = true;
      for (const char b : buffer_) {
        if (b == ':' && !password_token_seen_) {
          password_token_seen_ = true;
          continue;
        }
        std::string& part = password_token_seen_ ? url_.password : url_.username;
        append_encoded(part, static_cast<unsigned char>(b), EncodeSet::Userinfo);
      }
      buffer_.clear();
      return true;
    }
    if (ends_authority(c)) {
      if (at_sign_seen_ && buffer_.empty()) return false;
      if (web_->host_only) {
        url_.username.clear();
        url_.password.clear();
      }
      pos_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
      buffer_.clear();
      go(State::Host);
      return true;
    }
    buffer_ += static_cast<char>(c);
    return true;
  }

  bool host(int c) {
    if (c == ':' && !inside_brackets_) {
      if (!take_host()) return false;
      go(State::Port);
      return true;
    }
    if (ends_authority(c)) {
      if (!take_host()) return false;
      go_back(State::PathStart);
      return true;
    }
    if (c == '[') inside_brackets_ = true;
    if (c == ']') inside_brackets_ = false;
    buffer_ += static_cast<char>(c);
    return true;
  }

  bool take_host() {
    if (buffer_.empty()) return false;
    const auto parsed = parse_host(buffer_);
    buffer_.clear();
    if (!parsed) return false;
    url_.host = *parsed;
    return true;
  }

  bool port(int c) {
    if (!ends_authority(c)) {
      // The engine ignores the port of a host-only scheme, whatever it says.
      const bool taken = web_->host_only ? c != ':' : is_ascii_digit(static_cast<char>(c));
      buffer_ += static_cast<char>(c);
      return taken;
    }
    if (!buffer_.empty() && !web_->host_only) {
      const auto digits = buffer_.find_first_not_of('0');
      const std::string_view significant =
          digits == std::string::npos ? "0" : std::string_view(buffer_).substr(digits);
      int value = 0;
      if (significant.size() > 5) return false;
      std::from_chars(significant.data(), significant.data() + significant.size(), value);
      if (value > 65535) return false;
      if (value != web_->default_port) url_.port = value;
    }
    buffer_.clear();
    go_back(State::PathStart);
    return true;
  }

  bool path_start(int c) {
    if (is_slash(c)) {
      go(State::Path);
    } else {
      go_back(State::Path);
    }
    return true;
  }

  bool path(int c) {
    if (!(c == kEnd || is_slash(c) || c == '?' || c == '#')) {
      append_encoded(buffer_, static_cast<unsigned char>(c), EncodeSet::Path);
      return true;
    }
    const auto segment = unescaped_segment(buffer_);
    if (!segment) return false;
    buffer_.clear();
    if (*segment == "..") {
      if (!url_.path.empty()) url_.path.pop_back();
      if (!is_slash(c)) url_.path.emplace_back();
    } else if (*segment == ".") {
      if (!is_slash(c)) url_.path.emplace_back();
    } else {
      url_.path.push_back(*segment);
    }
    if (c == '?') {
      url_.query.emplace();
      go(State::Query);
    } else if (c == '#') {
      url_.fragment.emplace();
      go(State::Fragment);
    }
    return true;
  }

  bool opaque_path(int c) {
    if (c == '?') {
      url_.query.emplace();
      go(State::Query);
    } else if (c == '#' && !mailto_) {
      url_.fragment.emplace();
      go(State::Fragment);
    } else if (c != kEnd) {
      append_encoded(*url_.opaque_path, static_cast<unsigned char>(c),
                     mailto_ ? EncodeSet::Mailbox : EncodeSet::C0Control);
    }
    return true;
  }

  bool query(int c) {
    if (c == '#' && !mailto_) {
      url_.fragment.emplace();
      go(State::Fragment);
    } else if (c != kEnd) {
      append_encoded(*url_.query, static_cast<unsigned char>(c), EncodeSet::Query);
    }
    return true;
  }

  bool fragment(int c) {
    if (c != kEnd)
      append_encoded(*url_.fragment, static_cast<unsigned char>(c), EncodeSet::Fragment);
    return true;
  }

  std::string input_;
  std::ptrdiff_t pos_ = 0;
  State state_ = State::SchemeStart;
  std::string buffer_;
  UrlRecord url_;
  const WebScheme* web_ = nullptr;
  bool at_sign_seen_ = false;
  bool password_token_seen_ = false;
  bool inside_brackets_ = false;
  bool mailto_ = false;
};

}  // namespace

int default_port(std::string_view scheme) {
  const WebScheme* web = find_web_scheme(scheme);
  return web != nullptr ? web->default_port : 0;
}

std::optional<UrlRecord> parse_url_record(std::string_view text) {
  return UrlParser(strip_input(text)).run();
}

}  // namespace ardesia::url_parts
