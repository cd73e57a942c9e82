// The sequence file as the sequence runner and the course checker read it: up to 64 lines, one
// step each; the lines after the 64th are never read.
#pragma once

#include <array>

#include "program/program_state.h"

namespace coursh {

inline constexpr int kMaxSequenceSteps = 64;

struct Sequence {
  // Steps 1 to stepCount are used.
  OneBased<Action, kMaxSequenceSteps> steps;
  int stepCount = 0;
};

// Reads `sequenceFile` into `sequence`.
void loadSequenceFile(Program& program, Sequence& sequence);

}  // namespace coursh
