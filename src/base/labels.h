#pragma once

namespace ardesia::labels {

inline constexpr const char* kMain = "main";
inline constexpr const char* kLettore = "lettore";
inline constexpr const char* kMenu = "menu";

}  // namespace ardesia::labels
