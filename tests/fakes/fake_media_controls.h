#pragma once

#include <vector>

#include "shell/media_controls.h"

namespace ardesia::testing {

// The desktop's media controls: records what they were shown; a test plays
// the desktop by calling the requests.
class FakeMediaControls final : public shell::MediaControls {
 public:
  bool start(shell::MediaControlRequests given) override {
    requests = std::move(given);
    started = true;
    return true;
  }
  void show(const shell::MediaTrack& track) override { shown.push_back(track); }

  bool started = false;
  shell::MediaControlRequests requests;
  std::vector<shell::MediaTrack> shown;
};

}  // namespace ardesia::testing
