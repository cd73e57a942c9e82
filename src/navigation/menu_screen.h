// The menu screen: reads the menu file, draws it, and carries out the learner's keys.
#pragma once

#include <string>

namespace coursh {

struct Program;

// Shows the menu of `file` (`extra` goes to its trail entry) and the menus the learner moves to;
// returns only with a sequence in currentAction.
void runMenuScreen(Program& program, const std::string& file, const std::string& extra);

}  // namespace coursh
