#include "base/url_ip.h"

#include <array>
#include <cstdint>
#include <vector>

#include "base/url_encoding.h"

namespace ardesia::url_parts {
namespace {

// Anything above this is too big for every place a number can take, and
// keeps the arithmetic far from overflow.
constexpr std::uint64_t kTooBig = std::uint64_t{1} << 40;

std::vector<std::string_view> split_on_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t dot = text.find('.'); dot != std::string_view::npos;
       dot = text.find('.', start)) {
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The value of `c` as a digit of `radix`; -1 when it is not one.
int digit_value(char c, int radix) {
  int value = -1;
  if (is_ascii_digit(c)) {
    value = c - '0';
  } else if (is_ascii_hex_digit(c)) {
    value = ascii_lower(c) - 'a' + 10;
  }
  return value < radix ? value : -1;
}

// One dot-separated part: decimal, "0x" hex or "0" octal, "0x" alone being 0.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    part.remove_prefix(2);
    radix = 16;
  } else if (part.size() >= 2 && part[0] == '0') {
    part.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : part) {
    const int digit = digit_value(c, radix);
    if (digit < 0) return std::nullopt;
    value = value < kTooBig
                ? value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit)
                : kTooBig;
  }
  return value;
}

std::vector<std::string_view> ipv4_parts(std::string_view host) {
  auto parts = split_on_dots(host);
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  return parts;
}

// The address as one number; nullopt when the host is not an IPv4 address.
std::optional<std::uint32_t> ipv4_address(std::string_view host) {
  const auto parts = ipv4_parts(host);
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (const auto part : parts) {
    const auto number = parse_ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // The last number fills every byte the others left.
  const std::size_t free_bytes = 5 - numbers.size();
  if (numbers.back() >= (std::uint64_t{1} << (8 * free_bytes))) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string lower_hex(std::uint32_t value) {
  static constexpr char kLowerHex[] = "0123456789abcdef";
  std::string hex;
  do {
    hex.insert(hex.begin(), kLowerHex[value & 0x0f]);
    value >>= 4;
  } while (value != 0);
  return hex;
}

// An IPv6 address may end in an IPv4 one, which the engine reads in any of
// the IPv4 forms ("::ffff:127.1", "::1.2.3.04", even "::0x1"). Written as two
// hex pieces, the rest is plain IPv6.
std::optional<std::string> with_ipv4_as_hex(std::string_view text) {
  const auto last_colon = text.rfind(':');
  if (last_colon == std::string_view::npos) return std::string(text);
  const std::string_view tail = text.substr(last_colon + 1);
  if (tail.find_first_of(".xX") == std::string_view::npos) return std::string(text);
  const auto address = ipv4_address(tail);
  if (!address) return std::nullopt;
  return std::string(text.substr(0, last_colon + 1)) + lower_hex(*address >> 16) + ":" +
         lower_hex(*address & 0xffff);
}

using Ipv6Pieces = std::array<std::uint16_t, 8>;

class Ipv6Reader {
 public:
  explicit Ipv6Reader(std::string_view text) : text_(text) {}

  std::optional<Ipv6Pieces> read() {
    if (peek() == ':') {
      if (peek(1) != ':') return std::nullopt;
      pos_ += 2;
      compress_ = ++piece_;
    }
    while (!at_end()) {
      if (piece_ == 8) return std::nullopt;
      if (peek() == ':') {
        if (compress_) return std::nullopt;
        ++pos_;
        compress_ = ++piece_;
        continue;
      }
      std::uint32_t value = 0;
      std::size_t length = 0;
      while (length < 4 && is_ascii_hex_digit(peek())) {
        value = value * 16 + static_cast<std::uint32_t>(digit_value(peek(), 16));
        ++pos_;
        ++length;
      }
      if (peek() == ':') {
        ++pos_;
        if (at_end()) return std::nullopt;
      } else if (!at_end()) {
        return std::nullopt;
      }
      pieces_[piece_++] = static_cast<std::uint16_t>(value);
    }
    return finish();
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }

  std::optional<Ipv6Pieces> finish() {
    if (!compress_) {
      if (piece_ != 8) return std::nullopt;
      return pieces_;
    }
    // Move the pieces after "::" to the end; zeros fill the gap.
    std::size_t swaps = piece_ - *compress_;
    for (std::size_t index = 7; index != 0 && swaps > 0; --index, --swaps) {
      std::swap(pieces_[index], pieces_[*compress_ + swaps - 1]);
    }
    return pieces_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t piece_ = 0;
  std::optional<std::size_t> compress_;
  Ipv6Pieces pieces_{};
};

// The first longest run of two or more zero pieces, if any.
std::optional<std::size_t> compressed_run(const Ipv6Pieces& pieces) {
  std::optional<std::size_t> best;
  std::size_t best_length = 1;
  for (std::size_t start = 0; start < pieces.size();) {
    std::size_t end = start;
    while (end < pieces.size() && pieces[end] == 0) ++end;
    if (end - start > best_length) {
      best = start;
      best_length = end - start;
    }
    start = end == start ? start + 1 : end;
  }
  return best;
}

std::string serialise_ipv6(const Ipv6Pieces& pieces) {
  const auto compress = compressed_run(pieces);
  std::string out = "[";
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    if (compress && index == *compress) {
      out += index == 0 ? "::" : ":";
      while (index + 1 < pieces.size() && pieces[index + 1] == 0) ++index;
      continue;
    }
    out += lower_hex(pieces[index]);
    if (index != 7) out += ':';
  }
  return out + "]";
}

}  // namespace

bool ends_in_a_number(std::string_view host) {
  const auto parts = ipv4_parts(host);
  const std::string_view last = parts.back();
  if (last.empty()) return false;
  bool all_digits = true;
  for (const char c : last) all_digits = all_digits && is_ascii_digit(c);
  if (all_digits) return true;
  const bool hex_prefixed =
      last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X');
  return hex_prefixed && parse_ipv4_number(last).has_value();
}

std::optional<std::string> parse_ipv4(std::string_view host) {
  const auto address = ipv4_address(host);
  if (!address) return std::nullopt;
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!out.empty()) out += '.';
    out += std::to_string((*address >> shift) & 0xff);
  }
  return out;
}

std::optional<std::string> parse_ipv6(std::string_view text) {
  const auto hex_only = with_ipv4_as_hex(text);
  if (!hex_only) return std::nullopt;
  const auto pieces = Ipv6Reader(*hex_only).read();
  if (!pieces) return std::nullopt;
  return serialise_ipv6(*pieces);
}

}  // namespace ardesia::url_parts
