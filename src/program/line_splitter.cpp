// The line field splitter. Fields are cut at runs of blanks and commas; the tails of "shellp" and
// note lines are then taken from fixed positions, whatever the line holds before them: authors'
// files rely on those exact cuts, including where a doubled separator moves them.
#include "program/line_splitter.h"

#include "program/program_state.h"
#include "services/base/text_ops.h"

namespace coursh {
namespace {

// "shellp" and one separator come before the command line of a "shellp" line.
constexpr int kShellpTailPosition = 8;
// A five-letter key, a separator, "shellp" and a separator come before it on a binding line.
constexpr int kSecondShellpTailPosition = 14;
// An eleven-letter note key and one separator come before the note text.
constexpr int kNoteTailPosition = 13;

bool isSeparator(char c) { return c == ' ' || c == ','; }

bool isNoteKey(std::string_view field) {
  for (std::string_view key : kMenuNoteKeys) {
    if (field == key) return true;
  }
  return false;
}

}  // namespace

void splitLine(Program& program) {
  ProgramState& state = program.state;
  for (std::string& field : state.fields) field.clear();
  state.fieldCount = 1;
  // Starts as if a field had just been written, so a leading separator opens field 2.
  bool inText = true;

  state.rawLine = state.inputLine;
  state.inputLine = lowerCase(state.inputLine);

  for (char c : state.inputLine) {
    if (isSeparator(c)) {
      if (inText) {
        ++state.fieldCount;
        inText = false;
      }
    } else {
      state.fields[state.fieldCount] += c;
      inText = true;
    }
    if (state.fieldCount == kSplitFields) break;
  }

  if (state.fields[1] == "shellp") state.fields[2] = midText(state.inputLine, kShellpTailPosition);
  if (state.fields[2] == "shellp") {
    state.fields[3] = midText(state.inputLine, kSecondShellpTailPosition);
  }
  if (isNoteKey(state.fields[1])) state.fields[2] = midText(state.rawLine, kNoteTailPosition);
}

}  // namespace coursh
