// Text from the author's files on its way to the console, as course/shown_text.h converts it:
// only what is shown is converted; file names and log records keep the bytes.
#pragma once

#include <string>
#include <string_view>

#include "course/shown_text.h"
#include "program/program_state.h"

namespace coursh {

// The bytes the console is given for a line of the author's.
std::string shownText(const ProgramState& state, std::string_view text);

// writeLine of the console, for the author's text.
void writeAuthorLine(Program& program, std::string_view text);

}  // namespace coursh
