// Placeholder until this operation is built.
#include "viewers/text_reader.h"

#include "startup/program_state.h"

namespace coursh {

void runTextReader(Program&) {}

}  // namespace coursh
