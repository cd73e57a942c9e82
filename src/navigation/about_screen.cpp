// Placeholder until this operation is built.
#include "navigation/about_screen.h"

#include "startup/program_state.h"

namespace coursh {

void showAboutScreen(Program&) {}

}  // namespace coursh
