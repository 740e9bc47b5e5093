#pragma once

#include <string>
#include <vector>

namespace ardesia {

class App;

// The one-time setup step, in its fixed order. Returns an error description
// when start-up must fail (the main window could not be created), else empty.
std::string run_setup(App& app, const std::vector<std::string>& arguments);

// Whether the main window is to be created hidden ("--nascosta" anywhere).
bool hidden_start(const std::vector<std::string>& arguments);

}  // namespace ardesia
