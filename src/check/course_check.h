// coursh --check [SUBJECT...]: each course read with the program's own code and followed from
// the start Action and the function keys, without a terminal. Prints FILE:LINE: error: and
// FILE:LINE: warning: lines and a summary for each subject, and with several subjects a last
// summary of them all.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace coursh {

// 0 without errors (warnings allowed), 1 with errors, 2 when a subject file cannot be read; a
// subject that cannot be read does not keep the others from being checked.
int runCourseCheck(const std::vector<std::string>& subjects, std::ostream& out, std::ostream& err);

}  // namespace coursh
