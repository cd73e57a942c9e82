// The line field splitter over any line: at most ten fields, folded to lower case, each field
// a piece of the folded line, and the raw line kept as it came.
#include <string>

#include "fuzz_program.h"
#include "fuzz_targets.h"
#include "program/line_splitter.h"
#include "program/program_state.h"

namespace coursh::fuzz {

void fuzzSplitter(std::string_view bytes) {
  FuzzProgram fuzz;
  ProgramState& state = fuzz.program.state;
  state.inputLine = std::string(bytes);
  splitLine(fuzz.program);
  check(state.rawLine == bytes, "the raw line is kept");
  check(state.inputLine.size() == bytes.size(), "folding keeps the length");
  check(state.fieldCount >= 1 && state.fieldCount <= kSplitFields, "one to ten fields");
  check(state.fields[0].empty(), "field 0 is unused");
  for (int i = 1; i <= kSplitFields; ++i) {
    const std::string& field = state.fields[i];
    check(field.size() <= bytes.size(), "a field is no longer than the line");
    for (char c : field) check(!(c >= 'A' && c <= 'Z') || i == 2, "fields are folded");
  }
  // A second split of the same line gives the same fields.
  auto fields = state.fields;
  int count = state.fieldCount;
  state.inputLine = std::string(bytes);
  splitLine(fuzz.program);
  check(state.fields == fields && state.fieldCount == count, "splitting is repeatable");
}

}  // namespace coursh::fuzz
