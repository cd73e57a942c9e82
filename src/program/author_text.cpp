// The author's text written to the console of a run, in the course's encoding.
#include "program/author_text.h"

namespace coursh {

std::string shownText(const ProgramState& state, std::string_view text) {
  return shownBytes(text, state.textInUtf8);
}

void writeAuthorLine(Program& program, std::string_view text) {
  if (!program.state.textInUtf8) return program.console.writeLine(text);
  program.console.writeLine(shownBytes(text, true));
}

}  // namespace coursh
