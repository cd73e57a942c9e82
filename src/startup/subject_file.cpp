// Reading the subject file through its reader and applying each line as it comes in the file.
#include "startup/subject_file.h"

#include <vector>

#include "course/subject_reader.h"
#include "program/course_file.h"
#include "program/program_state.h"
#include "program/subject_settings.h"

namespace coursh {

void readSubjectFile(Program& program) {
  const std::vector<SubjectLine> lines =
      loadCourseFile(program, program.state.subjectFile, readSubjectLines);
  for (const SubjectLine& line : lines) applySetting(program, line.split);
  applyNoColor(program);
}

}  // namespace coursh
