#include "presenza/activity.h"

#include <algorithm>
#include <array>
#include <vector>

#include "lib/app_files.h"
#include "lib/private_pages.h"

namespace ardesia::presenza {
namespace {

// U+01C0 (ǀ), the vertical bar and U+00B7 (·), as the site puts them in titles.
constexpr std::array<std::string_view, 3> kTitleSeparators = {"\xC7\x80", "|", "\xC2\xB7"};

// Unicode White_Space.
constexpr std::array<char32_t, 25> kWhiteSpace = {
    0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

constexpr std::size_t kPageNameChars = 100;
constexpr std::size_t kTrackTextChars = 120;
constexpr std::size_t kCoverMaxBytes = 249;

struct CodePoint {
  char32_t value;
  std::size_t length;
};

// Decodes the UTF-8 sequence at `i`; a stray byte counts as one non-space character.
CodePoint code_point_at(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  char32_t value = lead;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  }
  if (length == 1 || i + length > text.size()) return {lead < 0x80 ? value : 0xFFFD, 1};
  for (std::size_t k = 1; k < length; ++k) {
    value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  return {value, length};
}

bool is_white_space(char32_t c) {
  return std::find(kWhiteSpace.begin(), kWhiteSpace.end(), c) != kWhiteSpace.end();
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t first = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = code_point_at(text, i);
    if (!is_white_space(c.value)) {
      first = std::min(first, i);
      end = i + c.length;
    }
    i += c.length;
  }
  return first < end ? text.substr(first, end - first) : std::string_view{};
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

// The trimmed, non-empty pieces of a title split at every separator.
std::vector<std::string_view> title_pieces(std::string_view title) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  const auto keep = [&](std::size_t end) {
    const auto piece = trim_white_space(title.substr(start, end - start));
    if (!piece.empty()) pieces.push_back(piece);
  };
  for (std::size_t i = 0; i < title.size();) {
    const auto separator =
        std::find_if(kTitleSeparators.begin(), kTitleSeparators.end(),
                     [&](std::string_view s) { return title.substr(i).starts_with(s); });
    if (separator == kTitleSeparators.end()) {
      ++i;
      continue;
    }
    keep(i);
    i += separator->size();
    start = i;
  }
  keep(title.size());
  return pieces;
}

Json button(std::string label, std::string url) {
  Json result = Json::object();
  result["label"] = std::move(label);
  result["url"] = std::move(url);
  return result;
}

Json page_button(const PresenceSettings& settings, std::string_view path) {
  if (is_private_page(path)) return button("Apri il sito", settings.site_origin);
  const bool site_path = !path.empty() && path.front() == '/';
  return button("Apri la pagina",
                site_path ? settings.site_origin + std::string(path) : settings.site_origin);
}

}  // namespace

std::string page_name(std::string_view title, std::string_view path,
                      std::string_view product_name) {
  if (is_private_page(path)) return "Sul sito";
  const auto pieces = title_pieces(title);
  if (pieces.size() < 2) return "Home";
  const auto named = std::find_if(pieces.begin(), pieces.end(), [&](std::string_view piece) {
    return !piece.starts_with(product_name);
  });
  return named == pieces.end() ? "Home" : first_chars(*named, kPageNameChars);
}

bool cover_acceptable(std::string_view url) {
  return url.starts_with("https://") && url.size() <= kCoverMaxBytes;
}

std::optional<CurrentMusic> current_music_from(const MusicReport& report) {
  if (!report.playing || is_blank(report.title)) return std::nullopt;
  return CurrentMusic{
      .title = first_chars(report.title, kTrackTextChars),
      .artist = first_chars(report.artist, kTrackTextChars),
      .cover_url =
          cover_acceptable(report.cover_url) ? std::optional(report.cover_url) : std::nullopt,
      .times = report.times,
  };
}

Json build_activity(const PresenceSettings& settings, const PageReport& page,
                    const std::optional<CurrentMusic>& music, std::int64_t presence_start) {
  const std::string& product = settings.product_name;
  const std::string site_icon = settings.site_origin + "/pwa-icon-512.png";
  const std::string name = page_name(page.title, page.path, product);
  const Json buttons = Json::array(
      {page_button(settings, page.path), button("Entra nel server", settings.invite_link)});

  Json activity = Json::object();
  if (!music) {
    activity["details"] = "Su " + product;
    activity["state"] = name;
    activity["timestamps"] = Json{{"start", presence_start}};
    activity["assets"] = Json{{"large_image", site_icon}, {"large_text", product}};
    activity["buttons"] = buttons;
    return activity;
  }
  activity["details"] = music->title;
  activity["state"] = is_blank(music->artist) ? product : music->artist;
  activity["timestamps"] = Json::object();
  if (music->times) {
    activity["timestamps"]["start"] = music->times->start;
    activity["timestamps"]["end"] = music->times->end;
  }
  activity["assets"] = Json{{"large_image", music->cover_url.value_or(site_icon)},
                            {"large_text", music->title},
                            {"small_image", site_icon},
                            {"small_text", product + " \xC2\xB7 " + name}};
  activity["buttons"] = buttons;
  activity["type"] = 2;  // listening
  return activity;
}

}  // namespace ardesia::presenza
