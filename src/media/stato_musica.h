#pragma once

#include <string>

#include "base/json.h"

namespace ardesia::media {

// The last music state the site reported. Field order is the key order of the
// JSON form. Every value has passed normalise_report, so the numbers are finite.
struct StatoMusica {
  std::string titolo;
  std::string artista;
  bool suona = false;
  std::string copertina;
  double volume = 0.0;
  double avanzamento = 0.0;
  double durata = 0.0;

  bool operator==(const StatoMusica&) const = default;
};

// The JSON text handed to the mini player: seven keys in field order, numbers
// in their shortest round-trip form with ".0" on whole values.
std::string musica_json_text(const StatoMusica& stato);

// The same form as a JSON value, for command results.
Json musica_json(const StatoMusica& stato);

}  // namespace ardesia::media
