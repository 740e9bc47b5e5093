#include "media/desktop_media_controls.h"

#include "lib/app.h"
#include "lib/main_window.h"
#include "media/media_state.h"

namespace ardesia::media {

ports::MediaTrack media_track(const StatoMusica& stato) {
  return {stato.titolo, stato.artista, stato.copertina,
          stato.suona,  stato.durata,  stato.avanzamento * stato.durata,
          stato.volume};
}

void setup_media_controls(App& app) {
  // The site's last report says where the player is; a request that finds
  // it there already changes nothing.
  const auto toggle_unless = [&app](bool playing) {
    return [&app, playing] {
      if (app.media.read().suona != playing) media_toggle(app);
    };
  };
  app.ports.media_controls.start({
      .play_pause = [&app] { media_toggle(app); },
      .play = toggle_unless(true),
      .pause = toggle_unless(false),
      .raise = [&app] { bring_main_forward(app); },
      .set_volume = [&app](double volume) { set_site_volume(app, volume); },
  });
}

}  // namespace ardesia::media
