// The comments window of F8: drawn over rows 13 to 24, it takes exactly eleven typed lines, each
// written again on its row and appended to the notes log as it is entered. The callers have
// checked that the notes log is on and written their own header records. The screens that wait
// only for an answer take their notes through waitForKeyTakingNotes.
#include "viewers/comments_window.h"

#include <string>
#include <string_view>

#include "logs/log_records.h"
#include "program/program_state.h"
#include "screens/titled_rule.h"
#include "services/console/keys.h"
#include "services/console/line_entry.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

constexpr int kTitleRow = 13;
constexpr int kFirstLineRow = 14;
// The last typed line sits on row 24, where its two line ends scroll the window up two rows.
constexpr int kLastLineRow = 24;
constexpr std::string_view kTitle = " COMMENTS ";

// Whether lastKey is F8 with the notes log on: the key that opens the comments window.
bool isNotesKey(const ProgramState& state) {
  return state.lastKey == extendedKey(kScanF8) && state.notesLogOn;
}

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
    // A note line cut short by the end of the run still goes to the notes log, as typed.
    const std::string line = readTypedLine(
        console, "", [&program](std::string_view typed) { writeNotesLine(program, typed); });
    console.moveCursor(row, 1);
    console.writeLine(line);
    writeNotesLine(program, line);
  }
}

bool waitForKeyTakingNotes(Program& program, void (*writeHeader)(Program&)) {
  ProgramState& state = program.state;
  state.lastKey = program.console.waitKey();
  if (!isNotesKey(state)) return true;
  beginNote(program);
  writeHeader(program);
  // As the function-key handler takes F8: its code in keyCode, then the window.
  state.keyCode = kScanF8;
  openCommentsWindow(program);
  endNote(program);
  return false;
}

}  // namespace coursh
