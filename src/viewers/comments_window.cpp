// Placeholder until this operation is built.
#include "viewers/comments_window.h"

#include "startup/program_state.h"

namespace coursh {

void openCommentsWindow(Program&) {}

}  // namespace coursh
