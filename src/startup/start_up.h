// Start-up in its steps and the main loop that hands the current Action to
// the menu screen or the sequence runner.
#pragma once

namespace coursh {

struct Program;

// Start-up: the defaults, the command line, the subject file, the start location and the logs.
void startUp(Program& program);
// Runs menus and sequences, the current Action each time; never returns normally.
void runMainLoop(Program& program);
// Start-up and the main loop; a FatalError on the way becomes the fatal error display.
void runProgram(Program& program);

}  // namespace coursh
