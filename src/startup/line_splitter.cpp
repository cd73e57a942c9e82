// Placeholder until this operation is built.
#include "startup/line_splitter.h"

#include "startup/program_state.h"

namespace coursh {

void splitLine(Program&) {}

}  // namespace coursh
