// A menu file, read by the menu screen's own loader: two title lines, then up to 16 pairs of a
// label and an action line. The screen stops the program when the file ends before its second
// title line or right after a label; entries after the 16th are never read.
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "check/labelled_entries.h"
#include "check/shown_text_check.h"
#include "navigation/menu_file.h"
#include "services/base/program_end.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// " A - " stands before each label.
constexpr EntryLayout kMenuLayout = {3, kScreenColumns - 5, kMaxMenuEntries,
                                     "menu entries after the 16th are ignored", true};
constexpr std::size_t kTitleLines = 2;

}  // namespace

void checkMenuFile(CourseWalk& walk, const PendingFile& file) {
  if (!walk.firstVisit(FileRole::Menu, file.name)) return;
  auto lines = walk.readLines(FileRole::Menu, file.name, file.from);
  if (!lines) return;
  Menu menu;
  walk.program.state.menuFile = file.name;
  try {
    loadMenuFile(walk.program, menu);
  } catch (const FatalError& error) {
    std::string problem =
        "the menu cannot be read: the program stops with " + quotedName(error.message);
    if (error.message == kInputPastEndOfFile) {
      problem = lines->size() < kTitleLines ? "the menu ends before its second title line"
                                            : "the label has no action line: the menu ends here";
    }
    reportUnfinishedFile(walk, file.name, lines->size(), problem);
  }
  ShownTextCheck shown(walk, file.name);
  for (std::size_t i = 0; i < kTitleLines && i < lines->size(); ++i) {
    shown.line(static_cast<int>(i + 1), (*lines)[i]);
  }
  std::vector<LabelledEntry> entries;
  for (int i = 1; i <= menu.entryCount; ++i) {
    entries.push_back({menu.entries[i].label, menu.entries[i].action});
  }
  checkLabelledEntries(walk, file.name, *lines, entries, kMenuLayout, shown);
}

}  // namespace coursh
