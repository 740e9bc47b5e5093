#pragma once

// What the stand-in for the program's DLL does when the launcher calls it:
// writes the arguments it got, one a line in UTF-8, to this file beside
// itself, and returns this status.
namespace ardesia::testing {
inline constexpr wchar_t kFakeProgramMarker[] = L"programma-avviato.txt";
inline constexpr int kFakeProgramStatus = 23;
}  // namespace ardesia::testing
