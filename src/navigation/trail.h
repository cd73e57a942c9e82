// The navigation trail: entries buffered for the activity log, dumped in blocks of 32 and once more
// on quitting, and the back-stack of menus that step back pops.
#pragma once

namespace coursh {

struct Program;

void recordTrail(Program& program);

}  // namespace coursh
