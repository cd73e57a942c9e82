// The command-interpreter screen of F9 and of the "shell" kind.
#pragma once

namespace coursh {

struct Program;

void runShellScreen(Program& program);

}  // namespace coursh
