// The line field splitter of the program: splitLine splits inputLine into the fields of the
// state, as the pure splitFields of course/line_splitter.h splits any line.
#pragma once

#include "course/line_splitter.h"

namespace coursh {

struct Program;

// Splits `inputLine` into `fields` and `fieldCount`, keeping the line as written in `rawLine`;
// `inputLine` is left folded to lower case.
void splitLine(Program& program);

}  // namespace coursh
