// The settings of the subject file applied to the program: the table of course/subject_settings
// on the ProgramState's own fields, with what the program does besides (the end of a run with
// nothing to start, the commands' environment).
#pragma once

#include "course/line_splitter.h"
#include "course/subject_settings.h"
#include "program/program_state.h"

namespace coursh {

// The ProgramState's fields that the settings set, and the same fields set from `settings`.
SubjectSettings settingsOf(const ProgramState& state);
void takeSettings(ProgramState& state, SubjectSettings&& settings);

// A line whose first field is no key is a comment. A "start" line without kind or file ends
// the program (endProgram).
void applySetting(Program& program, const SplitLine& line);

// NO_COLOR (set and not empty) acts as a "monochrome" line after every line of the file, so no
// colour line can undo it.
void applyNoColor(Program& program);

}  // namespace coursh
