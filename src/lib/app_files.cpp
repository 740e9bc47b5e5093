#include "lib/app_files.h"

#include "base/private_files.h"

namespace ardesia {

std::optional<std::filesystem::path> app_file(const ports::Paths& paths, const char* name) {
  auto dir = paths.app_data_dir();
  if (!dir) return std::nullopt;
  return *dir / name;
}

namespace {

// The length of the well-formed UTF-8 sequence at `i`, or 0 when there is none.
std::size_t sequence_length(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t extra = 0;
  std::uint32_t cp = 0;
  if (c < 0x80) {
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + extra >= text.size()) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return extra + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequence_length(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string repair_utf8(std::string_view text) {
  std::string repaired;
  repaired.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequence_length(text, i);
    if (length == 0) {
      repaired += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER for each bad byte
      ++i;
    } else {
      repaired.append(text.substr(i, length));
      i += length;
    }
  }
  return repaired;
}

std::string first_chars(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  std::size_t chars = 0;
  while (i < text.size() && chars < count) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if ((c & 0xE0) == 0xC0)
      length = 2;
    else if ((c & 0xF0) == 0xE0)
      length = 3;
    else if ((c & 0xF8) == 0xF0)
      length = 4;
    i = std::min(text.size(), i + length);
    ++chars;
  }
  return std::string(text.substr(0, i));
}

std::optional<std::string> read_utf8_file(const std::filesystem::path& file) {
  auto text = read_regular_file(file, kMaxAppFileBytes);
  if (!text || !is_valid_utf8(*text)) return std::nullopt;
  return text;
}

bool write_file_atomically(const std::filesystem::path& file, const std::string& content) {
  return write_private_file(file, content);
}

void prepare_app_data_folder(const ports::Paths& paths) {
  const auto dir = paths.app_data_dir();
  if (!dir || !make_private_folder(*dir)) return;
  std::error_code error;
  // A folder left readable by an earlier version becomes the member's alone.
  std::filesystem::permissions(*dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  for (const auto& entry : std::filesystem::directory_iterator(*dir, error)) {
    const auto name = entry.path().filename().string();
    // What an interrupted write leaves: ".<file name>.<random>.tmp".
    if (name.starts_with('.') && name.ends_with(".tmp") && entry.is_regular_file(error)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

}  // namespace ardesia
