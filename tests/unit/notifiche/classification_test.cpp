#include "notifiche/classification.h"

#include <gtest/gtest.h>

#include "notifiche/quiet_hours.h"

namespace ardesia::notifiche {
namespace {

TEST(ClassificationTest, KindsFallIntoTheirGroups) {
  struct Case {
    const char* kind;
    const char* group;
  };
  const Case cases[] = {
      {"Ticket_Update", "ticket"},
      {"TICKET_update", "ticket"},
      {"vote_on_ticket", "ticket"},  // group order beats position
      {"appello", "ticket"},
      {"candidatura_accettata", "ticket"},
      {"mention", "menzioni"},
      {"menzione", "menzioni"},
      {"reply", "menzioni"},
      {"risposta", "menzioni"},
      {"mapping", "menzioni"},
      {"new_comment", "menzioni"},
      {"comment_reward", "menzioni"},
      {"premium_badge", "voti"},
      {"upvote", "voti"},
      {"voto", "voti"},
      {"reward", "voti"},
      {"level_up", "voti"},
      {"livello", "voti"},
      {"prevent", "eventi"},
      {"serata_cinema", "eventi"},
      {"FILM", "eventi"},
      {"giveaway", "eventi"},
      {"StarWars_day", "eventi"},
      {"", "altro"},
      {"sistema", "altro"},
      {"aggiornamento", "altro"},
      {"aggiornamento-store", "altro"},
      {"tick et", "altro"},
      {"T\xC4\xB0"
       "CKET",
       "altro"},  // İ lowers to i + combining dot: no "ticket"
      {"T\xC3\x8C"
       "CKET",
       "altro"},
      {"\xEF\xBC\xB4"
       "icket",
       "altro"},  // fullwidth T stays fullwidth
      {"\xFF"
       "ticket",
       "ticket"},
  };
  for (const auto& [kind, group] : cases) EXPECT_EQ(classify(kind), group) << kind;
}

TEST(QuietHoursTest, BoundaryHours) {
  struct Case {
    int silenzio;
    int hour;
    bool quiet;
  };
  const Case cases[] = {
      {0, 0, false}, {0, 23, false}, {1, 21, false}, {1, 22, true},  {1, 23, true},
      {1, 0, true},  {1, 6, true},   {1, 7, false},  {1, 12, false}, {2, 22, false},
      {2, 23, true}, {2, 7, true},   {2, 8, false},  {3, 23, false}, {3, 0, true},
      {3, 8, true},  {3, 9, false},  {4, 0, false},  {7, 23, false}, {255, 3, false},
  };
  for (const auto& [silenzio, hour, quiet] : cases) {
    EXPECT_EQ(in_quiet_hours(static_cast<std::uint8_t>(silenzio), hour), quiet)
        << "silenzio " << silenzio << " hour " << hour;
  }
}

TEST(QuietHoursTest, SoundNeedsSoundsOnOutsideQuietHours) {
  preferenze::Preferenze preferenze;
  preferenze.silenzio = 1;
  EXPECT_TRUE(sound_allowed(preferenze, 21));
  EXPECT_FALSE(sound_allowed(preferenze, 22));
  preferenze.suoni = false;
  for (int hour = 0; hour < 24; ++hour) EXPECT_FALSE(sound_allowed(preferenze, hour)) << hour;
}

}  // namespace
}  // namespace ardesia::notifiche
