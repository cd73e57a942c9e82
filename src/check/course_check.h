// coursh --check [SUBJECT]: the whole course read with the program's own code and followed from
// the start Action and the function keys, without a terminal. Prints FILE:LINE: error: and
// FILE:LINE: warning: lines and a summary.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace coursh {

// 0 without errors (warnings allowed), 1 with errors, 2 when the subject file cannot be read.
int runCourseCheck(const std::vector<std::string>& subjects, std::ostream& out, std::ostream& err);

}  // namespace coursh
