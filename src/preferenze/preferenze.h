#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ardesia::preferenze {

// The member's notification, sound, Discord and quiet-hour choices.
struct Preferenze {
  bool ticket = true;
  bool menzioni = true;
  bool voti = true;
  bool eventi = true;
  bool altro = true;
  bool suoni = true;
  bool discord = true;
  // Index into kQuietHours; any other value means never quiet.
  std::uint8_t silenzio = 0;

  friend bool operator==(const Preferenze&, const Preferenze&) = default;
};

// The seven switches in file order: key and the field it names.
struct Flag {
  std::string_view key;
  bool Preferenze::*field;
};
inline constexpr std::array<Flag, 7> kFlags{{
    {"ticket", &Preferenze::ticket},
    {"menzioni", &Preferenze::menzioni},
    {"voti", &Preferenze::voti},
    {"eventi", &Preferenze::eventi},
    {"altro", &Preferenze::altro},
    {"suoni", &Preferenze::suoni},
    {"discord", &Preferenze::discord},
}};
inline constexpr std::string_view kSilenzioKey = "silenzio";

// Notification groups in the quick menu's display order.
struct Group {
  std::string_view id;
  std::string_view label;
  bool Preferenze::*enabled;
};
inline constexpr std::string_view kAltro = "altro";
inline constexpr std::array<Group, 5> kGroups{{
    {"ticket", "Ticket", &Preferenze::ticket},
    {"menzioni", "Menzioni e risposte", &Preferenze::menzioni},
    {"voti", "Voti e premi", &Preferenze::voti},
    {"eventi", "Eventi e serate", &Preferenze::eventi},
    {kAltro, "Altre notifiche", &Preferenze::altro},
}};

// Quiet periods; `silenzio` is the index. Start hour included, end excluded.
struct QuietHours {
  std::string_view label;
  int start_hour;
  int end_hour;
};
inline constexpr std::array<QuietHours, 4> kQuietHours{{
    {"Mai", 0, 0},
    {"Dalle 22 alle 7", 22, 7},
    {"Dalle 23 alle 8", 23, 8},
    {"Da mezzanotte alle 9", 0, 9},
}};

// Whether notifications of the group are shown; unknown ids count as "altro".
bool group_switch(const Preferenze& preferenze, std::string_view group_id);

}  // namespace ardesia::preferenze
