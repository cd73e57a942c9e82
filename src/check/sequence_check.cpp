// A sequence file, read by the sequence runner's own loader: up to 64 lines, one step each. The
// step that goes back to the main loop, the first menu or else the last line, must be a menu or a
// sequence, or the program stops; the steps before it are carried out in a sequence.
#include <string>

#include "check/course_walk.h"
#include "navigation/sequence_file.h"
#include "services/base/program_end.h"

namespace coursh {

void checkSequenceFile(CourseWalk& walk, const PendingFile& file) {
  if (!walk.firstVisit(FileRole::Sequence, file.name)) return;
  auto lines = walk.readLines(FileRole::Sequence, file.name, file.from);
  if (!lines) return;
  Sequence sequence;
  walk.program.state.sequenceFile = file.name;
  try {
    loadSequenceFile(walk.program, sequence);
  } catch (const FatalError& error) {
    walk.program.files.closeAll();
    walk.report.error(
        walk.placeIn(file.name, 1),
        "the sequence cannot be read: the program stops with " + quotedName(error.message));
    return;
  }
  if (sequence.stepCount == 0) {
    walk.report.error(walk.placeIn(file.name, 1), "the sequence is empty");
    return;
  }
  for (int step = 1; step <= sequence.stepCount; ++step) {
    const Action& action = sequence.steps[step];
    SourcePlace place = walk.placeIn(file.name, step);
    checkCommandCut(walk, (*lines)[static_cast<std::size_t>(step - 1)], action, place);
    const bool last = step == sequence.stepCount;
    if (action.kind == "menu" || last) {
      if (action.kind == "menu" || action.kind == "sequence") {
        checkAction(walk, action, place, false);
      } else {
        walk.report.error(place, "the last step " +
                                     (action.kind.empty() ? std::string("is empty, ")
                                                          : quotedName(action.kind) + " is ") +
                                     "neither a menu nor a sequence");
      }
      if (!last) {
        walk.report.warning(
            walk.placeIn(file.name, step + 1),
            "the steps after the menu on line " + std::to_string(step) + " are never carried out");
      }
      break;
    }
    if (action.kind == "sequence") {
      walk.report.warning(place, "a sequence step before the last is not carried out");
      continue;
    }
    checkAction(walk, action, place, true);
  }
  if (lines->size() > static_cast<std::size_t>(kMaxSequenceSteps)) {
    walk.report.warning(walk.placeIn(file.name, kMaxSequenceSteps + 1),
                        "sequence lines after the 64th are ignored");
  }
}

}  // namespace coursh
