// Placeholder until this operation is built.
#include "navigation/menu_screen.h"

#include "startup/program_state.h"

namespace coursh {

void runMenuScreen(Program&) {}

}  // namespace coursh
