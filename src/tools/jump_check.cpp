// A jump file as the jump-word box reads it: pairs of a label and an action line, of which 16
// are read and 15 shown. The box stops the program when the file ends right after a label.
#include <string>

#include "startup/line_splitter.h"
#include "tools/course_walk.h"

namespace coursh {
namespace {

// "A - " stands before each label.
constexpr std::size_t kJumpLabelWidth = kScreenWidth - 4;
// The box reads one entry more than it shows.
constexpr int kJumpEntriesRead = kJumpWordLimit + 1;

Action jumpAction(Program& program, const std::string& line) {
  ProgramState& state = program.state;
  state.inputLine = line;
  splitLine(program);
  return {state.fields[1], state.fields[2], state.fields[3]};
}

}  // namespace

void checkJumpFile(CourseWalk& walk, const PendingFile& file) {
  if (!walk.firstVisit(FileRole::Jump, file.name)) return;
  auto lines = walk.readLines(FileRole::Jump, file.name, file.from, file.missing);
  if (!lines) return;
  const int lineCount = static_cast<int>(lines->size());
  for (int entry = 1; entry <= kJumpEntriesRead; ++entry) {
    const int labelLine = 2 * entry - 1;
    if (labelLine > lineCount) break;
    if (labelLine == lineCount) {
      walk.report.error(walk.placeIn(file.name, labelLine), "the label has no action line: the jump file ends here");
      return;
    }
    if (entry > kJumpWordLimit) {
      walk.report.warning(walk.placeIn(file.name, labelLine), "jump words after the 15th are ignored");
      return;
    }
    const std::string& label = (*lines)[static_cast<std::size_t>(labelLine - 1)];
    if (label.size() > kJumpLabelWidth) {
      walk.report.warning(walk.placeIn(file.name, labelLine),
                          "the label does not fit beside its letter (" + std::to_string(label.size()) +
                              " characters, at most " + std::to_string(kJumpLabelWidth) + ")");
    }
    Action action = jumpAction(walk.program, (*lines)[static_cast<std::size_t>(labelLine)]);
    checkAction(walk, action, walk.placeIn(file.name, labelLine + 1), false);
  }
}

}  // namespace coursh
