// The comments window of F8: drawn over rows 13 to 24, it takes exactly eleven typed lines, each
// written again on its row and appended to the notes log as it is entered. The callers have
// checked that the notes log is on and written their own header records.
#include "viewers/comments_window.h"

#include <string>
#include <string_view>

#include "logs/log_records.h"
#include "program/program_state.h"
#include "services/console/line_entry.h"
#include "services/console/screen.h"
#include "viewers/titled_rule.h"

namespace coursh {
namespace {

constexpr int kTitleRow = 13;
constexpr int kFirstLineRow = 14;
// The last typed line sits on row 24, where its two line ends scroll the window up two rows.
constexpr int kLastLineRow = 24;
constexpr std::string_view kTitle = " COMMENTS ";

}  // namespace

void openCommentsWindow(Program& program) {
  ProgramState& state = program.state;
  Console& console = program.console;
  console.moveCursor(kTitleRow, 1);
  console.setColors(state.colors.commentsForeground, state.colors.commentsBackground);
  console.writeText(titledRule(kTitle));
  const std::string blanks(kScreenColumns, ' ');
  for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
    console.moveCursor(row, 1);
    console.writeText(blanks);
  }
  console.moveCursor(kFirstLineRow, 1);
  for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
    state.lastKey = readTypedLine(console, "");
    console.moveCursor(row, 1);
    console.writeLine(state.lastKey);
    writeNotesLine(program, state.lastKey);
  }
}

}  // namespace coursh
