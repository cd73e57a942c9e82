// The quit confirmation of F10: one answer, "Y" or "y" to end, anything else to go back. Ending
// writes the final trail dump, returns to the start location, closes every file and leaves the
// screen blank in light grey on black.
#include "exits/quit_screen.h"

#include "logs/log_records.h"
#include "logs/trail.h"
#include "program/change_location.h"
#include "program/program_state.h"
#include "screens/fixed_screen.h"
#include "services/console/keys.h"
#include "viewers/comments_window.h"

namespace coursh {
namespace {

constexpr int kPlainForeground = 7;
constexpr int kPlainBackground = 0;

void showQuitScreen(Program& program) {
  drawQuitScreen(program.console.screen(), program.state.colors);
}

[[noreturn]] void quitProgram(Program& program) {
  ProgramState& state = program.state;
  // On the way out the trail records the last entry again and writes the final dump.
  state.currentAction.file = "quit";
  recordTrailEnd(program);
  state.targetDirectory = state.startDirectory;
  state.targetDrive = state.startDrive;
  changeLocation(program);
  program.files.closeAll();
  program.console.setColors(kPlainForeground, kPlainBackground);
  program.console.clearScreen();
  endProgram(program);
}

}  // namespace

void runQuitScreen(Program& program) {
  ProgramState& state = program.state;
  for (;;) {
    showQuitScreen(program);
    if (!waitForKeyTakingNotes(program, [](Program& p) { writeNotesLine(p, kQuitScreenNote); })) {
      continue;
    }
    if (state.lastKey == characterKey('Y') || state.lastKey == characterKey('y')) {
      quitProgram(program);
    }
    program.console.clearScreen();
    return;
  }
}

}  // namespace coursh
