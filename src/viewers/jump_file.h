// The jump file as the jump-word box reads it (course/jump_reader.h holds the reading): pairs of
// a label and an action line, of which 16 are read and the first 15 kept.
#pragma once

#include "course/jump_reader.h"

namespace coursh {

struct Program;

// Reads `jumpFile` into `box`. A label on the last line of the file fails as a read past its end;
// the entries read whole until then are kept.
void loadJumpFile(Program& program, JumpBox& box);

}  // namespace coursh
