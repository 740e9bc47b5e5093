#pragma once

// What the stand-in for the program's DLL does when the launcher calls it:
// writes the launch as the program reads it (the UTF-16 command line), one
// argument a line in UTF-8, to this file beside itself, and returns this
// status if it was called with the C runtime's own argv (else 1).
namespace ardesia::testing {
inline constexpr wchar_t kFakeProgramMarker[] = L"programma-avviato.txt";
inline constexpr int kFakeProgramStatus = 23;
}  // namespace ardesia::testing
