// A sequence file, read by the sequence reader the sequence runner reads it with: up to 64 lines,
// one step each. The step that goes back to the main loop, the first menu or else the last line,
// must be a menu or a sequence, or the program stops; the steps before it are carried out in a
// sequence.
#include <string>

#include "check/course_walk.h"
#include "check/labelled_entries.h"
#include "course/sequence_reader.h"

namespace coursh {

void checkSequenceFile(CourseWalk& walk, const PendingFile& file) {
  const std::optional<std::string> bytes = walk.readFile(FileRole::Sequence, file.name, file.from);
  if (!bytes) return;
  MemoryLines source(*bytes);
  const ReadResult<Sequence> read = readSequenceFile(source);
  if (read.error) {
    reportReadError(walk, file.name, *read.error, "the sequence", "the sequence cannot be read");
    return;
  }
  const Sequence& sequence = read.content;
  if (sequence.stepCount == 0) {
    walk.report.error(walk.placeIn(file.name, 1), "the sequence is empty");
    return;
  }
  bool afterText = false;
  for (int step = 1; step <= sequence.stepCount; ++step) {
    const Action& action = sequence.steps[step];
    SourcePlace place = walk.placeIn(file.name, step);
    checkCommandCut(walk, sequence.stepLines[step], action, place);
    if (action.kind.empty() && !action.file.empty()) {
      walk.report.error(place,
                        "the step begins with a blank or a comma, so its kind is empty "
                        "and it does nothing: write it from the first column");
    }
    const bool last = step == sequence.stepCount;
    if (action.is(ActionKind::Menu) || last) {
      if (action.is(ActionKind::Menu) || action.is(ActionKind::Sequence)) {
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
    if (action.is(ActionKind::Sequence)) {
      walk.report.warning(place, "a sequence step before the last is not carried out");
      continue;
    }
    // A text before it in the sequence leaves a text reader's mark, as a text's jump words do.
    checkAction(walk, action, place, true, afterText ? JumpUse::OfText : JumpUse::None);
    afterText = afterText || action.is(ActionKind::Text);
  }
  if (linesOf(*bytes).size() > static_cast<std::size_t>(kMaxSequenceSteps)) {
    walk.report.warning(walk.placeIn(file.name, kMaxSequenceSteps + 1),
                        "sequence lines after the 64th are ignored");
  }
}

}  // namespace coursh
