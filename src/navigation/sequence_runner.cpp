// Placeholder until this operation is built.
#include "navigation/sequence_runner.h"

#include "startup/program_state.h"

namespace coursh {

void runSequence(Program&) {}
void stepBack(Program&) {}

}  // namespace coursh
