// A jump file, read by the jump-word box's own loader: pairs of a label and an action line, of
// which 16 are read and 15 shown. The box stops the program when the file ends right after a
// label among those it reads.
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "check/labelled_entries.h"
#include "check/shown_text_check.h"
#include "services/base/program_end.h"
#include "services/console/screen.h"
#include "viewers/jump_file.h"

namespace coursh {
namespace {

// "A - " stands before each label.
constexpr EntryLayout kJumpLayout = {1, kScreenColumns - 4, kMaxJumpEntries,
                                     "jump words after the 15th are ignored", false};

}  // namespace

void checkJumpFile(CourseWalk& walk, const PendingFile& file) {
  if (!walk.firstVisit(FileRole::Jump, file.name)) return;
  auto lines = walk.readLines(FileRole::Jump, file.name, file.from, file.missing);
  if (!lines) return;
  JumpBox box;
  walk.program.state.jumpFile = file.name;
  try {
    loadJumpFile(walk.program, box);
  } catch (const FatalError& error) {
    reportUnfinishedFile(
        walk, file.name, lines->size(),
        error.message == kInputPastEndOfFile
            ? "the label has no action line: the jump file ends here"
            : "the jump file cannot be read: the program stops with " + quotedName(error.message));
  }
  ShownTextCheck shown(walk, file.name);
  std::vector<LabelledEntry> entries;
  for (int i = 1; i <= box.entryCount; ++i) {
    entries.push_back({box.entries[i].label, box.entries[i].action});
  }
  checkLabelledEntries(walk, file.name, *lines, entries, kJumpLayout, shown);
}

}  // namespace coursh
