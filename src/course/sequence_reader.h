// The sequence file: up to 64 lines, one step each, step N on line N; the lines after the 64th
// are never read.
#pragma once

#include <string>

#include "course/action.h"
#include "course/line_source.h"
#include "course/read_result.h"
#include "services/base/one_based.h"

namespace coursh {

inline constexpr int kMaxSequenceSteps = 64;

struct Sequence {
  // Steps 1 to stepCount are used; stepLines holds each step's line as written.
  OneBased<Action, kMaxSequenceSteps> steps;
  OneBased<std::string, kMaxSequenceSteps> stepLines;
  int stepCount = 0;
};

ReadResult<Sequence> readSequenceFile(LineSource& lines);

}  // namespace coursh
