// Reading a sequence file: each line goes through the line splitter and becomes one step, of
// fields 1, 2 and 3 whatever the line's number of fields.
#include "course/sequence_reader.h"

#include "course/line_splitter.h"

namespace coursh {

ReadResult<Sequence> readSequenceFile(LineSource& lines) {
  ReadResult<Sequence> read;
  Sequence& sequence = read.content;
  while (!lines.atEnd() && sequence.stepCount < kMaxSequenceSteps) {
    ++sequence.stepCount;
    std::string& line = sequence.stepLines[sequence.stepCount];
    line = lines.readLine();
    const SplitLine split = splitFields(line);
    sequence.steps[sequence.stepCount] = {split.fields[1], split.fields[2], split.fields[3]};
  }
  return read;
}

}  // namespace coursh
