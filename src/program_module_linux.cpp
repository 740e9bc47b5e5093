// The program as a module the launcher loads (src/launcher_linux.cpp): its one
// exported symbol.
#include "program.h"

extern "C" __attribute__((visibility("default"))) int ardesia_program_main(int argc, char** argv) {
  return ardesia::run_program(argc, argv);
}
