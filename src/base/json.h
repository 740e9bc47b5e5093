#pragma once

#include <nlohmann/json.hpp>

namespace ardesia {

// Key order matters in several wire and file formats, so every JSON value the
// application builds keeps insertion order.
using Json = nlohmann::ordered_json;

}  // namespace ardesia
