// The menu screen: reads the menu file, draws it, and carries out the learner's keys.
#pragma once

namespace coursh {

struct Program;

void runMenuScreen(Program& program);

}  // namespace coursh
