// The subject file: every line read, split and applied as one setting, in file order.
#pragma once

namespace coursh {

struct Program;

// Reads `subjectFile` and applies its settings, then NO_COLOR.
void readSubjectFile(Program& program);

}  // namespace coursh
