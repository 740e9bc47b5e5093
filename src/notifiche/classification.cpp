#include "notifiche/classification.h"

#include <array>
#include <span>
#include <string>

#include "notifiche/text.h"
#include "preferenze/preferenze.h"

namespace ardesia::notifiche {
namespace {

constexpr std::string_view kTicketWords[] = {"ticket", "appell", "candidatur"};
constexpr std::string_view kMenzioniWords[] = {"mention", "menzion", "reply",
                                               "rispost", "ping",    "comment"};
constexpr std::string_view kVotiWords[] = {"vote", "voto", "reward", "premi", "level", "livell"};
constexpr std::string_view kEventiWords[] = {"event", "serata", "film", "giveaway", "starwars"};

struct KeywordGroup {
  std::string_view group;
  std::span<const std::string_view> keywords;
};

// Group order, not the keyword's place in the text, breaks ties.
constexpr std::array<KeywordGroup, 4> kKeywordTable{{
    {"ticket", kTicketWords},
    {"menzioni", kMenzioniWords},
    {"voti", kVotiWords},
    {"eventi", kEventiWords},
}};

}  // namespace

std::string_view classify(std::string_view kind) {
  const std::string lowered = full_lowercase(kind);
  for (const auto& row : kKeywordTable) {
    for (const auto keyword : row.keywords) {
      if (lowered.find(keyword) != std::string::npos) return row.group;
    }
  }
  return preferenze::kAltro;
}

}  // namespace ardesia::notifiche
