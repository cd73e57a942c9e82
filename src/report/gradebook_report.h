// coursh --report --course SUBJECT: the gradebook of the logs named, for the course that the
// caller has read (its files from the checker's walk, its answer key), in the format named;
// CSV gives the table named.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "report/gradebook.h"

namespace coursh {

inline constexpr std::string_view kDefaultGradebookTable = "learners";

// 0 when every log was read, 1 when one could not be (it is named on `err`), 2 for an unknown
// format or table.
// `roster`: learners listed whether or not a log of theirs is read.
int runGradebook(const std::vector<std::string>& logs, GradebookCourse course,
                 const std::vector<std::string>& roster, std::string_view formatName,
                 std::string_view tableName, std::ostream& out, std::ostream& err);

}  // namespace coursh
