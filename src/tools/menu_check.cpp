// A menu file as the menu screen reads it: two title lines, then up to 16 pairs of a label and an
// action line. The screen stops the program when the file ends before its second title line or
// right after a label; entries after the 16th are never read.
#include <string>

#include "startup/line_splitter.h"
#include "tools/course_walk.h"

namespace coursh {
namespace {

// " A - " stands before each label.
constexpr std::size_t kMenuLabelWidth = kScreenWidth - 5;
constexpr std::string_view kEmptyEntry = "x";

// The Action of an action line: fewer than two fields make an empty entry; the extra counts only
// on a line of exactly three fields.
Action entryAction(Program& program, const std::string& line) {
  ProgramState& state = program.state;
  state.inputLine = line;
  splitLine(program);
  if (state.fieldCount < 2) return {std::string(kEmptyEntry), std::string(kEmptyEntry), std::string(kEmptyEntry)};
  return {state.fields[1], state.fields[2], state.fieldCount == 3 ? state.fields[3] : std::string()};
}

}  // namespace

void checkMenuFile(CourseWalk& walk, const PendingFile& file) {
  if (!walk.firstVisit(FileRole::Menu, file.name)) return;
  auto lines = walk.readLines(FileRole::Menu, file.name, file.from);
  if (!lines) return;
  const int lineCount = static_cast<int>(lines->size());
  if (lineCount < 2) {
    walk.report.error(walk.placeIn(file.name, lineCount), "the menu ends before its second title line");
    return;
  }
  for (int entry = 1; entry <= kMenuEntryLimit; ++entry) {
    const int labelLine = 2 * entry + 1;
    if (labelLine > lineCount) break;
    if (labelLine == lineCount) {
      walk.report.error(walk.placeIn(file.name, labelLine), "the label has no action line: the menu ends here");
      return;
    }
    const std::string& label = (*lines)[static_cast<std::size_t>(labelLine - 1)];
    if (label.size() > kMenuLabelWidth) {
      walk.report.warning(walk.placeIn(file.name, labelLine),
                          "the label does not fit beside its letter (" + std::to_string(label.size()) +
                              " characters, at most " + std::to_string(kMenuLabelWidth) + ")");
    }
    Action action = entryAction(walk.program, (*lines)[static_cast<std::size_t>(labelLine)]);
    if (action.kind != kEmptyEntry) checkAction(walk, action, walk.placeIn(file.name, labelLine + 1), false);
  }
  if (lineCount > 2 + 2 * kMenuEntryLimit) {
    walk.report.warning(walk.placeIn(file.name, 3 + 2 * kMenuEntryLimit), "menu entries after the 16th are ignored");
  }
}

}  // namespace coursh
