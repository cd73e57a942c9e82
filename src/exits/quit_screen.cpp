// Placeholder until this operation is built.
#include "exits/quit_screen.h"

#include "startup/program_state.h"

namespace coursh {

void runQuitScreen(Program&) {}

}  // namespace coursh
