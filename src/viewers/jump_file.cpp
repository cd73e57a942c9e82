// Reading a jump file: each action line goes through the line splitter; labels keep their case.
#include "viewers/jump_file.h"

#include <algorithm>

#include "program/line_splitter.h"

namespace coursh {

void loadJumpFile(Program& program, JumpBox& box) {
  ProgramState& state = program.state;
  TextFiles& files = program.files;
  files.openForReading(state.jumpFile, kContentChannel);
  int read = 0;
  while (!files.atEndOfFile(kContentChannel)) {
    const int p = read + 1;
    std::string label = files.readLine(kContentChannel);
    // A label on the last line of the file fails here, as a read past its end.
    state.inputLine = files.readLine(kContentChannel);
    splitLine(program);
    if (p <= kMaxJumpEntries) {
      box.entries[p] = {std::move(label), {state.fields[1], state.fields[2], state.fields[3]}};
    }
    read = p;
    box.entryCount = std::min(read, kMaxJumpEntries);
    if (p == kJumpEntriesRead) break;
  }
  files.closeChannel(kContentChannel);
}

}  // namespace coursh
