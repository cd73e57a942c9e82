// The subject file: every line split into its lower-case fields, in file order. The settings
// they make are applied by the start-up (startup/subject_file.h); a line whose first field is no
// key is a comment. Reading a subject file never fails once it is open.
#pragma once

#include <vector>

#include "course/line_source.h"
#include "course/line_splitter.h"
#include "course/read_result.h"

namespace coursh {

struct SubjectLine {
  SplitLine split;
  int line = 0;
};

ReadResult<std::vector<SubjectLine>> readSubjectLines(LineSource& lines);

}  // namespace coursh
