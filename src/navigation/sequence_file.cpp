// loadSequenceFile: the sequence runner's operation over the sequence reader.
#include "navigation/sequence_file.h"

#include <utility>

#include "program/program_state.h"

namespace coursh {

void loadSequenceFile(Program& program, Sequence& sequence) {
  ChannelLines lines(program.files, program.state.sequenceFile, kContentChannel);
  ReadResult<Sequence> read = readSequenceFile(lines);
  sequence = std::move(read.content);
  raiseReadError(read.error, program.state.sequenceFile);
}

}  // namespace coursh
