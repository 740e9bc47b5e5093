#pragma once

#include <string>

namespace ardesia::ports {

// The user's default browser and protocol handlers.
class Opener {
 public:
  virtual ~Opener() = default;
  virtual bool open_url(const std::string& url) = 0;
};

}  // namespace ardesia::ports
