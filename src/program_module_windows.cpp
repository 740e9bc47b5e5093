// The program as a DLL the launcher loads (src/launcher_windows.cpp): its one
// exported symbol.
#include "program.h"

extern "C" __declspec(dllexport) int ardesia_program_main(int argc, char** argv) {
  return ardesia::run_program(argc, argv);
}
