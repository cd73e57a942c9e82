// The jump-word box: the jump file is read and closed first, then the box is drawn once over the
// lower rows and stays while it waits; a letter or a control code picks an entry, which is either
// handed back to the caller (menus, sequences, some texts and questions) or carried out here.
#include "viewers/jump_words.h"

#include <string>
#include <string_view>

#include "logs/log_records.h"
#include "program/author_text.h"
#include "program/program_state.h"
#include "services/console/keys.h"
#include "services/console/screen.h"
#include "viewers/comments_window.h"
#include "viewers/jump_file.h"
#include "viewers/titled_rule.h"

namespace coursh {
namespace {

// The title rule is drawn on row 22 - n for n entries, the entries from row 24 - n on.
constexpr int kBoxBaseRow = 22;
constexpr int kBlankedRows = 3;
constexpr int kMessageRow = 25;
constexpr std::string_view kBoxTitle = " JUMP WORDS ";
constexpr std::string_view kBoxMessage = "SELECT LETTER BESIDE JUMP WORD OR 'ESC' TO RETURN";

void readJumpFile(Program& program, JumpBox& box) {
  program.state.currentAction = {};
  loadJumpFile(program, box);
}

// Drawn from row 22 - n down; the line end on row 24 scrolls the whole screen up one row, so the
// box ends one row higher than drawn (two rows with no entries, where the blanking scrolls too).
void drawBox(Program& program, const JumpBox& box) {
  const ColorScheme& colors = program.state.colors;
  Console& console = program.console;
  const int n = box.entryCount;
  const int top = kBoxBaseRow - n;
  const std::string blanks(kScreenColumns, ' ');
  const std::string nulls(kScreenColumns, '\0');
  console.setColors(colors.jumpForeground, colors.jumpBackground);
  console.moveCursor(top, 1);
  for (int i = 0; i < kBlankedRows; ++i) console.writeLine(blanks);
  console.moveCursor(kMessageRow, 1);
  console.writeText(blanks);
  console.moveCursor(top, 1);
  console.writeLine(titledRule(kBoxTitle));
  console.moveCursor(top + 2, 1);
  for (int j = 1; j <= n; ++j) console.writeLine(nulls);
  console.moveCursor(top + 2, 1);
  for (int j = 1; j <= n; ++j) {
    // The label is an item of its own: one too long for the row goes to the next.
    console.writeText(std::string(1, entryLetter(j)) + " - ");
    writeAuthorLine(program, box.entries[j].label);
  }
  console.setForeground(colors.jumpMessageForeground);
  console.writeLine(nulls);
  console.moveCursor(kMessageRow, 1);
  console.writeText(kBoxMessage);
}

// Waits for a choice: the entry number, or 0 after Esc. F8 and refused keys leave the box as
// it stands. keyCode ends as 27 after Esc and as the entry number after a choice.
int chooseEntry(Program& program, const JumpBox& box) {
  ProgramState& state = program.state;
  Console& console = program.console;
  for (;;) {
    if (!waitForKeyTakingNotes(program, writeJumpNoteHeader)) continue;
    if (state.lastKey.extended) {
      console.beep();
      continue;
    }
    const int code = state.lastKey.code;
    if (code == kKeyEsc) {
      state.keyCode = code;
      return 0;
    }
    const int c = entryOfKey(code, kMaxJumpEntries);
    state.keyCode = c;
    if (c >= 1 && c <= box.entryCount) return c;
    console.beep();
  }
}

// Menus, sequences and texts outside a question go back to the caller; a text chosen in a
// question that a text reader shows is read now, and the reader's own text is kept. A question
// chosen in a question goes back too: the question viewer asks it next, in its own loop.
void carryOut(Program& program, const JumpEntry& entry) {
  ProgramState& state = program.state;
  state.currentAction = entry.action;
  const ActionKind kind = entry.action.kindCode();
  if (kind == ActionKind::Question && state.questionRunning) return;
  if (kind == ActionKind::Text) {
    if (!state.questionRunning || !state.textReaderFlag) return;
    const std::string textFile = state.textFile;
    const std::string textJumpFile = state.textJumpFile;
    program.navigator->dispatchAction(program);
    state.textFile = textFile;
    state.textJumpFile = textJumpFile;
    return;
  }
  if (kind == ActionKind::Sequence || kind == ActionKind::Menu) return;
  program.navigator->dispatchAction(program);
}

}  // namespace

void runJumpWords(Program& program) {
  JumpBox box;
  readJumpFile(program, box);
  drawBox(program, box);
  const int chosen = chooseEntry(program, box);
  if (chosen == 0) return;
  carryOut(program, box.entries[chosen]);
}

}  // namespace coursh
