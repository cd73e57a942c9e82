// Reading a subject file: every line split, with its line number, in file order.
#include "course/subject_reader.h"

namespace coursh {

ReadResult<std::vector<SubjectLine>> readSubjectLines(LineSource& lines) {
  ReadResult<std::vector<SubjectLine>> read;
  while (!lines.atEnd()) {
    const int line = lines.lineNumber();
    read.content.push_back({splitFields(lines.readLine()), line});
  }
  return read;
}

}  // namespace coursh
