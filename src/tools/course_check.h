// coursh --check [SUBJECT]: the whole course read with the program's own code and followed from
// the start Action and the function keys, without a terminal. Prints FILE:LINE: error: and
// FILE:LINE: warning: lines and a summary.
#pragma once

#include <iosfwd>

namespace coursh {

struct CommandLine;

// 0 without errors (warnings allowed), 1 with errors, 2 when the subject file cannot be read.
int runCourseCheck(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace coursh
