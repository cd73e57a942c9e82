// coursh --report [LOG...]: the logs named (USER.DAT in the current directory when none is) read
// and printed for a teacher as one report, in the format that --format names.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

class ReportWriter;

// Reads the logs named (USER.DAT when none is; every log under a directory) into `writer`, as
// --report does, messages about logs that cannot be read going to `err` after what `out` holds.
// 0 when every log was read, 1 when one could not be.
int readLogs(const std::vector<std::string>& logs, ReportWriter& writer, std::ostream& out,
             std::ostream& err);

// 0 when every log was reported; 1 when one could not be read (it is named on `err`, and the
// others are reported); 2 when the format is unknown.
int runActivityReport(const std::vector<std::string>& logs, std::string_view formatName,
                      std::ostream& out, std::ostream& err);

}  // namespace coursh
