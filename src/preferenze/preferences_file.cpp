#include "preferenze/preferences_file.h"

#include <bitset>
#include <cstdint>

#include "lib/app_files.h"
#include "base/json.h"

namespace ardesia::preferenze {
namespace {

// Walks the parser's events so that duplicate keys and every value can be
// checked; a DOM parse would silently keep the last of two equal keys.
class StrictReader {
 public:
  using Number = Json::number_integer_t;
  using Unsigned = Json::number_unsigned_t;
  using Float = Json::number_float_t;
  using String = Json::string_t;
  using Binary = Json::binary_t;

  bool null() { return scalar_is_acceptable(); }
  bool boolean(bool value) {
    if (!at_member_value()) return depth_ > 1;
    if (expecting_ == Expecting::Flag) {
      record_.*kFlags[member_].field = value;
      expecting_ = Expecting::Nothing;
      return true;
    }
    return skipping_member();
  }
  bool number_integer(Number value) { return integer(value >= 0, static_cast<Unsigned>(value)); }
  bool number_unsigned(Unsigned value) { return integer(true, value); }
  bool number_float(Float, const String&) { return scalar_is_acceptable(); }
  bool string(String&) { return scalar_is_acceptable(); }
  bool binary(Binary&) { return false; }

  bool start_object(std::size_t) { return open(); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return depth_ > 0 && open(); }
  bool end_array() { return close(); }

  bool key(String& key) {
    if (depth_ != 1) return true;
    expecting_ = Expecting::Skip;
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
      if (kFlags[i].key == key) return take_known(i, Expecting::Flag);
    }
    if (key == kSilenzioKey) return take_known(kFlags.size(), Expecting::Silenzio);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  const Preferenze& record() const { return record_; }

 private:
  enum class Expecting { Nothing, Flag, Silenzio, Skip };

  bool take_known(std::size_t index, Expecting expecting) {
    if (seen_.test(index)) return false;
    seen_.set(index);
    member_ = index;
    expecting_ = expecting;
    return true;
  }

  // A value directly inside the top-level object (not nested deeper).
  bool at_member_value() const { return depth_ == 1; }
  bool skipping_member() {
    if (expecting_ != Expecting::Skip) return false;
    expecting_ = Expecting::Nothing;
    return true;
  }
  // Nulls, strings and floats are only ever fine as (part of) unknown members.
  bool scalar_is_acceptable() { return at_member_value() ? skipping_member() : depth_ > 1; }

  bool integer(bool non_negative, Unsigned value) {
    if (!at_member_value()) return depth_ > 1;
    if (expecting_ == Expecting::Silenzio) {
      if (!non_negative || value > 255) return false;
      record_.silenzio = static_cast<std::uint8_t>(value);
      expecting_ = Expecting::Nothing;
      return true;
    }
    return skipping_member();
  }

  bool open() {
    if (depth_ == 1) {
      // A nested value can only be an unknown member's.
      if (!skipping_member()) return false;
    }
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  Preferenze record_;
  std::bitset<kFlags.size() + 1> seen_;
  std::size_t member_ = 0;
  Expecting expecting_ = Expecting::Nothing;
  int depth_ = 0;
};

}  // namespace

std::optional<Preferenze> parse_preferenze(std::string_view text) {
  // The JSON reader would skip a byte-order mark; the file format has none.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  StrictReader reader;
  if (!Json::sax_parse(text, &reader, Json::input_format_t::json, true, false)) {
    return std::nullopt;
  }
  return reader.record();
}

std::string format_preferenze(const Preferenze& preferenze) {
  std::string text = "{\n";
  for (const auto& flag : kFlags) {
    text += "  \"" + std::string(flag.key) + "\": " + (preferenze.*flag.field ? "true" : "false") +
            ",\n";
  }
  text += "  \"" + std::string(kSilenzioKey) + "\": " + std::to_string(preferenze.silenzio) + "\n}";
  return text;
}

Preferenze load_preferenze(const ports::Paths& paths) {
  const auto file = app_file(paths, kFileName);
  if (!file) return {};
  const auto text = read_utf8_file(*file);
  if (!text) return {};
  return parse_preferenze(*text).value_or(Preferenze{});
}

void save_preferenze(const ports::Paths& paths, const Preferenze& preferenze) {
  const auto file = app_file(paths, kFileName);
  if (!file) return;
  write_file_atomically(*file, format_preferenze(preferenze));
}

}  // namespace ardesia::preferenze
