#include "lib/app.h"
#include "lib/command_handlers.h"
#include "media/lettore.h"
#include "media/media_state.h"
#include "media/normalise.h"

namespace ardesia::commands {

Json media_state(App& app, const CommandArgs& args) {
  media::ReportedMedia reported;
  reported.title = args.string("title");
  reported.artist = args.string("artist");
  reported.playing = args.boolean("playing");
  reported.artwork = args.string("artwork");
  reported.volume = args.optional_number("volume");
  reported.seek = args.optional_number("seek");
  reported.duration = args.optional_number("duration");
  media::accept_report(app, media::normalise_report(reported));
  return nullptr;
}

Json media_stato(App& app, const CommandArgs&) { return media::musica_json(app.media.read()); }

Json media_toggle(App& app, const CommandArgs&) {
  media::media_toggle(app);
  return nullptr;
}

Json media_volume(App& app, const CommandArgs& args) {
  const double volume = args.number("volume");
  media::set_site_volume(app, volume);
  return nullptr;
}

Json apri_lettore(App& app, const CommandArgs&) {
  media::open_mini_player(app);
  return nullptr;
}

Json lettore_chiudi(App& app, const CommandArgs&) {
  media::close_mini_player(app);
  return nullptr;
}

}  // namespace ardesia::commands
