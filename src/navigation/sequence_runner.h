// Sequences, carried out step by step through the dispatcher, and step back to the previous menu.
#pragma once

namespace coursh {

struct Program;

void runSequence(Program& program);
void stepBack(Program& program);

}  // namespace coursh
