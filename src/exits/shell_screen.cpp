// Placeholder until this operation is built.
#include "exits/shell_screen.h"

#include "startup/program_state.h"

namespace coursh {

void runShellScreen(Program&) {}

}  // namespace coursh
