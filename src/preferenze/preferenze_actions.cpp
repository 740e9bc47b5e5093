#include "preferenze/preferenze_actions.h"

#include <optional>

#include "lib/app.h"
#include "preferenze/preferences_file.h"

namespace ardesia::preferenze {
namespace {

constexpr std::string_view kPrefPrefix = "pref:";
constexpr std::string_view kSilenzioPrefix = "silenzio:";

// Decimal 0..255 with an optional leading "+"; leading zeros are fine.
std::optional<std::uint8_t> parse_quiet_index(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

void invert_switch(App& app, std::string_view key) {
  app.preferenze.change([&](Preferenze& record) {
    for (const auto& flag : kFlags) {
      if (flag.key == key) record.*flag.field = !(record.*flag.field);
    }
    save_preferenze(app.ports.paths, record);
    // Lock order: preferences first, then the presence handle.
    if (key == "discord" && !record.discord) app.presenza.send(presenza::ClearRequest{});
  });
}

void set_quiet_index(App& app, std::uint8_t index) {
  app.preferenze.change([&](Preferenze& record) {
    record.silenzio = index;
    save_preferenze(app.ports.paths, record);
  });
}

}  // namespace

void setup(App& app) { app.preferenze.register_loaded(load_preferenze(app.ports.paths)); }

bool apply_menu_change(App& app, std::string_view id) {
  if (id.starts_with(kPrefPrefix)) {
    invert_switch(app, id.substr(kPrefPrefix.size()));
    return true;
  }
  if (id.starts_with(kSilenzioPrefix)) {
    const auto index = parse_quiet_index(id.substr(kSilenzioPrefix.size()));
    if (!index) return false;
    set_quiet_index(app, *index);
    return true;
  }
  return false;
}

}  // namespace ardesia::preferenze
