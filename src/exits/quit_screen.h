// The quit confirmation of F10, and the clean end of the program that follows a "Y".
#pragma once

namespace coursh {

struct Program;

void runQuitScreen(Program& program);

}  // namespace coursh
