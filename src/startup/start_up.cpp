// Placeholder until this operation is built.
#include "startup/start_up.h"

#include "startup/program_state.h"

namespace coursh {

void startUp(Program&) {}
void saveStartLocation(Program&) {}
void changeLocation(Program&) {}
void runMainLoop(Program&) {}

}  // namespace coursh
