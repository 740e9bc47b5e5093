#pragma once

#include "ports/media_controls.h"

namespace ardesia::platform {

// For desktops whose media keys reach the app another way (Windows: the
// thumbnail buttons): nothing is offered.
class NullMediaControls final : public ports::MediaControls {
 public:
  bool start(ports::MediaControlRequests) override { return false; }
  void show(const ports::MediaTrack&) override {}
};

}  // namespace ardesia::platform
