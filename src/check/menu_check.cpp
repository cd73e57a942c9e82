// A menu file, read by the menu screen's own loader: two title lines, then up to 16 pairs of a
// label and an action line. The screen stops the program when the file ends before its second
// title line or right after a label; entries after the 16th are never read.
#include <string>

#include "check/course_walk.h"
#include "navigation/menu_file.h"
#include "services/base/program_end.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// " A - " stands before each label.
constexpr std::size_t kMenuLabelWidth = kScreenColumns - 5;

}  // namespace

void checkMenuFile(CourseWalk& walk, const PendingFile& file) {
  if (!walk.firstVisit(FileRole::Menu, file.name)) return;
  auto lines = walk.readLines(FileRole::Menu, file.name, file.from);
  if (!lines) return;
  const int lineCount = static_cast<int>(lines->size());
  Menu menu;
  walk.program.state.menuFile = file.name;
  try {
    loadMenuFile(walk.program, menu);
  } catch (const FatalError& error) {
    walk.program.files.closeAll();
    std::string problem =
        "the menu cannot be read: the program stops with " + quotedName(error.message);
    if (error.message == kInputPastEndOfFile) {
      problem = lineCount < 2 ? "the menu ends before its second title line"
                              : "the label has no action line: the menu ends here";
    }
    walk.report.error(walk.placeIn(file.name, lineCount), problem);
    return;
  }
  for (int entry = 1; entry <= menu.entryCount; ++entry) {
    const MenuEntry& read = menu.entries[entry];
    const int labelLine = 2 * entry + 1;
    if (read.label.size() > kMenuLabelWidth) {
      walk.report.warning(walk.placeIn(file.name, labelLine),
                          "the label does not fit beside its letter (" +
                              std::to_string(read.label.size()) + " characters, at most " +
                              std::to_string(kMenuLabelWidth) + ")");
    }
    if (read.action.kind != kEmptyEntry) {
      checkAction(walk, read.action, walk.placeIn(file.name, labelLine + 1), false);
    }
  }
  if (lineCount > 2 + 2 * kMaxMenuEntries) {
    walk.report.warning(walk.placeIn(file.name, 3 + 2 * kMaxMenuEntries),
                        "menu entries after the 16th are ignored");
  }
}

}  // namespace coursh
