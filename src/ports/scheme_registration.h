#pragma once

#include <string>

namespace ardesia::ports {

// Makes the program the current user's handler of a URL scheme, so that a
// clicked "<scheme>://..." link starts it with the link as its argument.
// Windows: HKCU\Software\Classes\<scheme>; Linux: a desktop entry with
// x-scheme-handler/<scheme> and the user's mimeapps.list default.
class SchemeRegistration {
 public:
  virtual ~SchemeRegistration() = default;
  virtual bool register_scheme(const std::string& scheme) = 0;
};

}  // namespace ardesia::ports
