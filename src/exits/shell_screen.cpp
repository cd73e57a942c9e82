// The command-interpreter screen of F9 and of the "shell" kind: a warning, one key, and on "y" or
// "Y" a visit to the interactive interpreter between the two lines of the activity log. In the
// secure mode there is no interactive interpreter: the bell, and nothing changes.
#include "exits/shell_screen.h"

#include "logs/log_records.h"
#include "program/program_state.h"
#include "screens/fixed_screen.h"
#include "services/console/keys.h"
#include "viewers/comments_window.h"

namespace coursh {
namespace {

void showShellScreen(Program& program) {
  drawShellScreen(program.console.screen(), program.state.colors);
}

}  // namespace

void runShellScreen(Program& program) {
  ProgramState& state = program.state;
  if (state.options.secure) {
    program.console.beep();
    return;
  }
  for (;;) {
    showShellScreen(program);
    if (!waitForKeyTakingNotes(program,
                               [](Program& p) { writeNotesLine(p, kShelloutScreenNote); })) {
      continue;
    }
    // "Y" is taken as well, although the screen names only "y". Any other key leaves the screen
    // as it stands.
    if (state.lastKey != characterKey('y') && state.lastKey != characterKey('Y')) return;
    writeShelloutLine(program);
    runCommand(program, "");
    writeShelloutReturnLine(program);
    return;
  }
}

}  // namespace coursh
