// A sequence file as the sequence runner reads it: up to 64 lines, one step each. The step that
// goes back to the main loop, the first menu or else the last line, must be a menu or a sequence,
// or the program stops; the steps before it are carried out in a sequence.
#include <string>

#include "startup/line_splitter.h"
#include "tools/course_walk.h"

namespace coursh {
namespace {

Action stepAction(Program& program, const std::string& line) {
  ProgramState& state = program.state;
  state.inputLine = line;
  splitLine(program);
  return {state.fields[1], state.fields[2], state.fields[3]};
}

}  // namespace

void checkSequenceFile(CourseWalk& walk, const PendingFile& file) {
  if (!walk.firstVisit(FileRole::Sequence, file.name)) return;
  auto lines = walk.readLines(FileRole::Sequence, file.name, file.from);
  if (!lines) return;
  const int lineCount = static_cast<int>(lines->size());
  if (lineCount == 0) {
    walk.report.error(walk.placeIn(file.name, 1), "the sequence is empty");
    return;
  }
  const int stepCount = lineCount < kSequenceStepLimit ? lineCount : kSequenceStepLimit;
  for (int step = 1; step <= stepCount; ++step) {
    Action action = stepAction(walk.program, (*lines)[static_cast<std::size_t>(step - 1)]);
    SourcePlace place = walk.placeIn(file.name, step);
    const bool last = step == stepCount;
    if (action.kind == "menu" || last) {
      if (action.kind == "menu" || action.kind == "sequence") {
        checkAction(walk, action, place, false);
      } else {
        walk.report.error(place, "the last step " + (action.kind.empty() ? std::string("is empty, ") : quotedName(action.kind) + " is ") +
                                     "neither a menu nor a sequence");
      }
      if (!last) {
        walk.report.warning(walk.placeIn(file.name, step + 1), "the steps after the menu on line " +
                                                                   std::to_string(step) + " are never carried out");
      }
      break;
    }
    if (action.kind == "sequence") {
      walk.report.warning(place, "a sequence step before the last is not carried out");
      continue;
    }
    checkAction(walk, action, place, true);
  }
  if (lineCount > kSequenceStepLimit) {
    walk.report.warning(walk.placeIn(file.name, kSequenceStepLimit + 1), "sequence lines after the 64th are ignored");
  }
}

}  // namespace coursh
