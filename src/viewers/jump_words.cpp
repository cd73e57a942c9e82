// The jump-word box: the jump file is read and closed first, then the box is drawn once over the
// lower rows and stays while it waits; a letter or a control code picks an entry, which is either
// handed back to the caller (menus, sequences, some texts and questions) or carried out here.
#include "viewers/jump_words.h"

#include <string>

#include "course/jump_reader.h"
#include "logs/log_records.h"
#include "program/course_file.h"
#include "program/program_state.h"
#include "screens/jump_box.h"
#include "services/console/keys.h"
#include "viewers/comments_window.h"
#include "viewers/course_look_of.h"

namespace coursh {
namespace {

JumpBox startJumpBox(Program& program, const std::string& jumpFile) {
  program.state.jumpFile = jumpFile;
  program.state.currentAction = {};
  return loadCourseFile(program, program.state.jumpFile, readJumpFile);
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
// question that a text reader shows is read now (the reader keeps its own text). A question
// chosen in a question goes back too: the question viewer asks it next, in its own loop.
void carryOut(Program& program, const JumpEntry& entry) {
  ProgramState& state = program.state;
  state.currentAction = entry.action;
  const ActionKind kind = entry.action.kindCode();
  if (kind == ActionKind::Question && state.questionRunning) return;
  if (kind == ActionKind::Text) {
    if (!state.questionRunning || !state.textReaderFlag) return;
    program.navigator->dispatchAction(program, entry.action);
    return;
  }
  if (kind == ActionKind::Sequence || kind == ActionKind::Menu) return;
  program.navigator->dispatchAction(program, entry.action);
}

}  // namespace

void runJumpWords(Program& program, const std::string& jumpFile) {
  const JumpBox box = startJumpBox(program, jumpFile);
  drawJumpBox(program.console.screen(), box, courseLookOf(program.state));
  const int chosen = chooseEntry(program, box);
  if (chosen == 0) return;
  carryOut(program, box.entries[chosen]);
}

}  // namespace coursh
