// Placeholder until this operation is built.
#include "viewers/jump_words.h"

#include "startup/program_state.h"

namespace coursh {

void runJumpWords(Program&) {}

}  // namespace coursh
