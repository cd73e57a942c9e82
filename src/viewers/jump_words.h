// The jump-word box: up to 15 labelled Actions drawn over the lower rows, chosen by letter.
#pragma once

namespace coursh {

struct Program;

void runJumpWords(Program& program);

}  // namespace coursh
