// The jump-word box: up to 15 labelled Actions drawn over the lower rows, chosen by letter.
#pragma once

#include <string>

namespace coursh {

struct Program;

// The box of the jump words in `jumpFile`; a choice is carried out here or left in currentAction.
void runJumpWords(Program& program, const std::string& jumpFile);

}  // namespace coursh
