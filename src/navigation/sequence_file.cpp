// Reading a sequence file: each line goes through the line splitter and becomes one step.
#include "navigation/sequence_file.h"

#include "program/line_splitter.h"

namespace coursh {

// Each line is one step: fields 1, 2 and 3, whatever the line's number of fields.
void loadSequenceFile(Program& program, Sequence& sequence) {
  ProgramState& state = program.state;
  program.files.openForReading(state.sequenceFile, kContentChannel);
  while (!program.files.atEndOfFile(kContentChannel) && sequence.stepCount < kMaxSequenceSteps) {
    ++sequence.stepCount;
    state.inputLine = program.files.readLine(kContentChannel);
    splitLine(program);
    sequence.steps[sequence.stepCount] = {state.fields[1], state.fields[2], state.fields[3]};
  }
  program.files.closeChannel(kContentChannel);
}

}  // namespace coursh
