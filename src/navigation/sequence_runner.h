// Sequences, carried out step by step through the dispatcher, and step back to the previous menu.
#pragma once

#include <string>

namespace coursh {

struct Program;

// Carries out the steps of `file` (`extra` goes to its trail entry); returns with the step to go
// to next in currentAction.
void runSequence(Program& program, const std::string& file, const std::string& extra);
void stepBack(Program& program);

}  // namespace coursh
