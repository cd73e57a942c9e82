// A jump file, read by the jump-word box's own loader: pairs of a label and an action line, of
// which 16 are read and 15 shown. The box stops the program when the file ends right after a
// label among those it reads.
#include <string>

#include "check/course_walk.h"
#include "services/base/program_end.h"
#include "services/console/screen.h"
#include "viewers/jump_file.h"

namespace coursh {
namespace {

// "A - " stands before each label.
constexpr std::size_t kJumpLabelWidth = kScreenColumns - 4;

}  // namespace

void checkJumpFile(CourseWalk& walk, const PendingFile& file) {
  if (!walk.firstVisit(FileRole::Jump, file.name)) return;
  auto lines = walk.readLines(FileRole::Jump, file.name, file.from, file.missing);
  if (!lines) return;
  const int lineCount = static_cast<int>(lines->size());
  JumpBox box;
  walk.program.state.jumpFile = file.name;
  try {
    loadJumpFile(walk.program, box);
  } catch (const FatalError& error) {
    walk.program.files.closeAll();
    std::string problem =
        error.message == kInputPastEndOfFile
            ? "the label has no action line: the jump file ends here"
            : "the jump file cannot be read: the program stops with " + quotedName(error.message);
    walk.report.error(walk.placeIn(file.name, lineCount), problem);
    return;
  }
  for (int entry = 1; entry <= box.entryCount; ++entry) {
    const JumpEntry& read = box.entries[entry];
    const int labelLine = 2 * entry - 1;
    if (read.label.size() > kJumpLabelWidth) {
      walk.report.warning(walk.placeIn(file.name, labelLine),
                          "the label does not fit beside its letter (" +
                              std::to_string(read.label.size()) + " characters, at most " +
                              std::to_string(kJumpLabelWidth) + ")");
    }
    checkAction(walk, read.action, walk.placeIn(file.name, labelLine + 1), false);
  }
  if (lineCount > 2 * kMaxJumpEntries) {
    walk.report.warning(walk.placeIn(file.name, 2 * kMaxJumpEntries + 1),
                        "jump words after the 15th are ignored");
  }
}

}  // namespace coursh
