#pragma once

#include <vector>

#include "ports/media_controls.h"

namespace ardesia::testing {

// The desktop's media controls: records what they were shown; a test plays
// the desktop by calling the requests.
class FakeMediaControls final : public ports::MediaControls {
 public:
  bool start(ports::MediaControlRequests given) override {
    requests = std::move(given);
    started = true;
    return true;
  }
  void show(const ports::MediaTrack& track) override { shown.push_back(track); }

  bool started = false;
  ports::MediaControlRequests requests;
  std::vector<ports::MediaTrack> shown;
};

}  // namespace ardesia::testing
