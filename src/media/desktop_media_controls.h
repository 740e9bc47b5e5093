#pragma once

#include "media/stato_musica.h"
#include "ports/media_controls.h"

namespace ardesia {
class App;
}

namespace ardesia::media {

// What the desktop's media controls show for a music state.
ports::MediaTrack media_track(const StatoMusica& stato);

// Setup step: offers the desktop's media controls (media keys, the panel's
// player). Play-pause is the media toggle; play and pause toggle only when the
// site is not already there; raise brings the main window forward; a new
// volume goes to the site's player as the mini player's slider sends it.
void setup_media_controls(App& app);

}  // namespace ardesia::media
