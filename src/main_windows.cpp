// Process entry on Windows: the program itself.
#include "program.h"

int main(int argc, char** argv) { return ardesia::run_program(argc, argv); }
