// coursh --report [LOG]: the activity log (USER.DAT in the current directory unless named) read
// back and printed for a teacher in the format that --format names.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

// 0 when the report was printed; 2 when the log cannot be read or the format is unknown.
int runActivityReport(const std::vector<std::string>& logs, std::string_view formatName,
                      std::ostream& out, std::ostream& err);

}  // namespace coursh
