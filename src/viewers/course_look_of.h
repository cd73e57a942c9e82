// The look of a run's screens, as its subject file and NO_COLOR left the ProgramState.
#pragma once

#include "program/program_state.h"
#include "screens/course_look.h"

namespace coursh {

inline CourseLook courseLookOf(const ProgramState& state) {
  return {state.colors, state.textInUtf8, state.noColor};
}

}  // namespace coursh
