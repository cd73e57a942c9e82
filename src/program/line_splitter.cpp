// splitLine: the splitter's operation on the program's own fields, over splitFields.
#include "program/line_splitter.h"

#include <utility>

#include "program/program_state.h"

namespace coursh {

void splitLine(Program& program) {
  ProgramState& state = program.state;
  SplitLine split = splitFields(state.inputLine);
  state.rawLine = std::move(split.rawLine);
  state.inputLine = std::move(split.lowerLine);
  state.fields = std::move(split.fields);
  state.fieldCount = split.fieldCount;
}

}  // namespace coursh
