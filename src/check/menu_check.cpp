// A menu file, read by the menu reader the menu screen reads it with: two title lines, then up
// to 16 pairs of a label and an action line. The screen stops the program when the file ends
// before its second title line or right after a label; entries after the 16th are never read.
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "check/drawn_screens.h"
#include "check/labelled_entries.h"
#include "check/shown_text_check.h"
#include "course/menu_reader.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// " A - " stands before each label.
constexpr EntryLayout kMenuLayout = {3, kScreenColumns - 5, kMaxMenuEntries,
                                     "menu entries after the 16th are ignored", true};
constexpr std::size_t kTitleLines = 2;

}  // namespace

void checkMenuFile(CourseWalk& walk, const PendingFile& file) {
  const std::optional<std::string> bytes = walk.readFile(FileRole::Menu, file.name, file.from);
  if (!bytes) return;
  const std::vector<std::string> lines = linesOf(*bytes);
  MemoryLines source(*bytes);
  const ReadResult<Menu> read = readMenu(source);
  const Menu& menu = read.content;
  if (read.error) {
    reportReadError(walk, file.name, *read.error, "the menu",
                    lines.size() < kTitleLines
                        ? "the menu ends before its second title line"
                        : "the label has no action line: the menu ends here");
  }
  ShownTextCheck shown(walk, file.name);
  for (std::size_t i = 0; i < kTitleLines && i < lines.size(); ++i) {
    const std::string& title = i == 0 ? menu.title1 : menu.title2;
    shown.line(static_cast<int>(i + 1), title);
    warnOfWideLine(walk, file.name, static_cast<int>(i + 1), title, "the title");
  }
  std::vector<LabelledEntry> entries;
  for (int i = 1; i <= menu.entryCount; ++i) {
    const MenuEntry& entry = menu.entries[i];
    entries.push_back({entry.label, entry.labelLine, entry.actionText, entry.action});
  }
  checkLabelledEntries(walk, file.name, lines.size(), entries, kMenuLayout, shown);
}

}  // namespace coursh
