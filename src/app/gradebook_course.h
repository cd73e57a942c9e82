// The course the gradebook scores against, read for --report --course SUBJECT: its files from the
// checker's walk and its answer key from the file the subject's "answer.key" line names.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "report/gradebook.h"

namespace coursh {

// Nothing when the subject file or the answer key it names cannot be read (named on `err`).
std::optional<GradebookCourse> gradebookCourse(const std::string& subject, std::ostream& err);

}  // namespace coursh
