// The comments window of F8: eleven typed lines, each written to the notes log.
#pragma once

namespace coursh {

struct Program;

void openCommentsWindow(Program& program);

}  // namespace coursh
