// Placeholder until this operation is built.
#include "navigation/dispatcher.h"

#include "startup/program_state.h"

namespace coursh {

void dispatchAction(Program&) {}
void handleFunctionKey(Program&) {}

}  // namespace coursh
