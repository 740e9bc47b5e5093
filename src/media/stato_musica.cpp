#include "media/stato_musica.h"

#include "media/json_numbers.h"

namespace ardesia::media {
namespace {

void append_member(std::string& out, const char* key, const std::string& value_text) {
  if (out.size() > 1) out += ',';
  out += '"';
  out += key;
  out += "\":";
  out += value_text;
}

// Invalid UTF-8 cannot come through the command layer; replacing it keeps a
// stray byte from ever throwing here.
std::string json_string_text(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string musica_json_text(const StatoMusica& stato) {
  std::string out = "{";
  append_member(out, "titolo", json_string_text(stato.titolo));
  append_member(out, "artista", json_string_text(stato.artista));
  append_member(out, "suona", stato.suona ? "true" : "false");
  append_member(out, "copertina", json_string_text(stato.copertina));
  append_member(out, "volume", json_number_text(stato.volume));
  append_member(out, "avanzamento", json_number_text(stato.avanzamento));
  append_member(out, "durata", json_number_text(stato.durata));
  out += '}';
  return out;
}

// One writer for both forms, so they cannot drift apart.
Json musica_json(const StatoMusica& stato) { return Json::parse(musica_json_text(stato)); }

}  // namespace ardesia::media
