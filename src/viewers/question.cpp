// Placeholder until this operation is built.
#include "viewers/question.h"

#include "startup/program_state.h"

namespace coursh {

void runQuestion(Program&) {}

}  // namespace coursh
