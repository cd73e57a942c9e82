// Start-up in its steps and the main loop that hands the current Action to
// the menu screen or the sequence runner.
#pragma once

namespace coursh {

struct Program;

// Steps 1 to 9: defaults, command line, subject file, location, logs.
void startUp(Program& program);
// Step 10; never returns normally.
void runMainLoop(Program& program);
// Start-up and the main loop; a FatalError on the way becomes the fatal error display.
void runProgram(Program& program);

}  // namespace coursh
