// A jump file, read by the jump file reader the jump-word box reads it with: pairs of a label
// and an action line, of which 16 are read and 15 shown. The box stops the program when the file
// ends right after a label among those it reads.
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "check/labelled_entries.h"
#include "check/shown_text_check.h"
#include "course/jump_reader.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// "A - " stands before each label.
constexpr EntryLayout kJumpLayout = {1, kScreenColumns - 4, kMaxJumpEntries,
                                     "jump words after the 15th are ignored", false};

}  // namespace

void checkJumpFile(CourseWalk& walk, const PendingFile& file) {
  const std::optional<std::string> bytes =
      walk.readFile(FileRole::Jump, file.name, file.from, file.missing);
  if (!bytes) return;
  MemoryLines source(*bytes);
  const ReadResult<JumpBox> read = readJumpFile(source);
  const JumpBox& box = read.content;
  if (read.error) {
    reportReadError(walk, file.name, *read.error, "the jump file",
                    "the label has no action line: the jump file ends here");
  }
  ShownTextCheck shown(walk, file.name);
  std::vector<LabelledEntry> entries;
  for (int i = 1; i <= box.entryCount; ++i) {
    const JumpEntry& entry = box.entries[i];
    entries.push_back({entry.label, entry.labelLine, entry.actionText, entry.action});
  }
  checkLabelledEntries(walk, file.name, linesOf(*bytes).size(), entries, kJumpLayout, shown,
                       file.use);
}

}  // namespace coursh
