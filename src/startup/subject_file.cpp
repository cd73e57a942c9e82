// Reading the subject file through its reader and applying each line as it comes in the file.
#include "startup/subject_file.h"

#include <vector>

#include "course/subject_reader.h"
#include "program/program_state.h"
#include "program/subject_settings.h"

namespace coursh {

void readSubjectFile(Program& program) {
  std::vector<SubjectLine> lines;
  {
    ChannelLines source(program.files, program.state.subjectFile, kContentChannel);
    lines = readSubjectLines(source).content;
  }
  for (const SubjectLine& line : lines) applySetting(program, line.split);
  applyNoColor(program);
}

}  // namespace coursh
