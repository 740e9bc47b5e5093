#pragma once

namespace ardesia {

// The whole program, from the single-instance claim to the end of the event
// loop; its result is the process's exit status.
int run_program(int argc, char** argv);

}  // namespace ardesia
