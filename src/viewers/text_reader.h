// The text reader: one text file, 22 lines a page, "/page" breaks, "/c" colour lines, jump words.
#pragma once

#include <string>

namespace coursh {

struct Program;

// Reads `file`, with the jump words of `jumpFile` ("x" or empty for none), until the learner
// leaves; currentAction then holds what is to happen next.
void runTextReader(Program& program, const std::string& file, const std::string& jumpFile);

}  // namespace coursh
