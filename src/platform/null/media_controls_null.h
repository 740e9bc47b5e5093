#pragma once

#include "shell/media_controls.h"

namespace ardesia::platform {

// For desktops whose media keys reach the app another way (Windows: the
// thumbnail buttons): nothing is offered.
class NullMediaControls final : public shell::MediaControls {
 public:
  bool start(shell::MediaControlRequests) override { return false; }
  void show(const shell::MediaTrack&) override {}
};

}  // namespace ardesia::platform
