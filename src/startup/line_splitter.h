// The line field splitter: folds inputLine to lower case and cuts it into at most ten fields at
// runs of blanks and commas, keeping the tails of "shellp" and note lines whole at fixed cuts.
#pragma once

namespace coursh {

struct Program;

void splitLine(Program& program);

}  // namespace coursh
