// loadJumpFile: the jump-word box's operation over the jump file reader.
#include "viewers/jump_file.h"

#include <utility>

#include "program/program_state.h"

namespace coursh {

void loadJumpFile(Program& program, JumpBox& box) {
  ChannelLines lines(program.files, program.state.jumpFile, kContentChannel);
  ReadResult<JumpBox> read = readJumpFile(lines);
  box = std::move(read.content);
  raiseReadError(read.error, program.state.jumpFile);
}

}  // namespace coursh
