// The command-interpreter screen of F9 and of the "shell" kind: a warning, one key, and on "y" or
// "Y" a visit to the interactive interpreter between the two lines of the activity log. In the
// secure mode there is no interactive interpreter: the bell, and nothing changes.
#include "exits/shell_screen.h"

#include <array>
#include <string_view>

#include "exits/fixed_screen.h"
#include "logs/log_records.h"
#include "program/program_state.h"
#include "services/console/keys.h"
#include "viewers/comments_window.h"

namespace coursh {
namespace {

// Rows 1 to 5; the cursor is left on row 6, where the interpreter starts.
constexpr std::array<std::string_view, 5> kShellLines = {
    "YOU HAVE SELECTED 'SHELL TO DOS'",
    "",
    "WHEN YOU WISH TO RETURN TO THIS PROGRAM TYPE 'EXIT' FROM DOS",
    "",
    "PRESS 'y' TO CONTINUE OR ANY OTHER KEY TO RETURN.",
};

void showShellScreen(Program& program) {
  const ColorScheme& colors = program.state.colors;
  showFixedScreen(program.console, colors.shellForeground, colors.shellBackground, kShellLines);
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
