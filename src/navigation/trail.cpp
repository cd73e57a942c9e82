// Placeholder until this operation is built.
#include "navigation/trail.h"

#include "startup/program_state.h"

namespace coursh {

void recordTrail(Program&) {}

}  // namespace coursh
