// Placeholder until this operation is built.
#include "exits/external_command.h"

#include "startup/program_state.h"

namespace coursh {

void runExternalCommand(Program&) {}
void runBatchFile(Program&) {}

}  // namespace coursh
