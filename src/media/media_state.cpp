#include "media/media_state.h"

#include <algorithm>
#include <cmath>

#include "lib/app.h"
#include "base/labels.h"
#include "media/desktop_media_controls.h"
#include "media/json_numbers.h"
#include "media/music_report.h"

namespace ardesia::media {
namespace {

constexpr const char* kToggleScript =
    "window.dispatchEvent(new CustomEvent('ar-desktop-media',{detail:'toggle'}))";
constexpr const char* kVolumeScriptHead =
    "window.dispatchEvent(new CustomEvent('ar-desktop-media',{detail:{type:'volume',value:";
constexpr const char* kVolumeScriptTail = "}}))";

}  // namespace

bool MediaState::store(const StatoMusica& next,
                       const std::function<void(const StatoMusica&)>& presence_due) {
  std::lock_guard lock(mutex_);
  if (stored_ == next) return false;
  if (!stored_ || stored_->titolo != next.titolo || stored_->suona != next.suona) {
    presence_due(next);
  }
  stored_ = next;
  return true;
}

StatoMusica MediaState::read() const {
  std::lock_guard lock(mutex_);
  return stored_.value_or(StatoMusica{});
}

void accept_report(App& app, const StatoMusica& next) {
  const bool changed = app.media.store(next, [&app](const StatoMusica& stato) {
    if (app.preferenze.read().discord) {
      app.presenza.send(music_report_for(stato, app.ports.clock.wall_ms()));
    }
  });
  if (!changed) return;
  app.ports.webviews.emit(labels::kLettore, "ar-musica", musica_json_text(next));
  app.ports.ui.post([&app, next] {
    if (app.media.show_play_state) app.media.show_play_state(next.suona);
    app.ports.media_controls.show(media_track(next));
  });
}

void media_toggle(App& app) {
  if (app.ports.windows.exists(labels::kMain))
    app.ports.webviews.eval(labels::kMain, kToggleScript);
}

void set_site_volume(App& app, double volume) {
  if (!std::isfinite(volume)) return;
  const std::string value = plain_decimal_text(std::clamp(volume, 0.0, 1.0) + 0.0);
  if (app.ports.windows.exists(labels::kMain)) {
    app.ports.webviews.eval(labels::kMain, kVolumeScriptHead + value + kVolumeScriptTail);
  }
}

}  // namespace ardesia::media
