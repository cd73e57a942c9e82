// The about screen of "?" on a menu: the program, its version and where to find help.
#pragma once

namespace coursh {

struct Program;

void showAboutScreen(Program& program);

}  // namespace coursh
