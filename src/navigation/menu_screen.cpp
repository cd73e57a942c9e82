// The menu screen: reads the menu file (two titles, up to 16 label and action lines), draws it,
// and carries out the learner's keys. Reading again always goes back to the file and records a
// trail entry; redrawing only paints the menu held in memory. It returns only with a sequence.
#include "navigation/menu_screen.h"

#include <string>

#include "course/menu_reader.h"
#include "logs/log_records.h"
#include "logs/resume_point.h"
#include "logs/trail.h"
#include "navigation/about_screen.h"
#include "navigation/dispatcher.h"
#include "program/course_file.h"
#include "program/program_state.h"
#include "screens/menu_screen.h"
#include "services/console/keys.h"
#include "viewers/course_look_of.h"

namespace coursh {
namespace {

// What the screen does after a key.
enum class Next { ReadAgain, Redraw, WaitAgain, Return };

void startMenu(Program& program, Menu& menu) {
  ProgramState& state = program.state;
  state.currentAction = {};
  recordTrail(program, makeAction(ActionKind::Menu, state.menuFile, state.menuExtra));
  menu = loadCourseFile(program, state.menuFile, readMenu);
  keepResumePoint(program);
}

void drawMenu(Program& program, const Menu& menu) {
  drawMenuScreen(program.console.screen(), menu, program.state.menuNotes,
                 courseLookOf(program.state));
}

// The two kinds the menu screen carries out itself rather than through the dispatcher.
bool takenByTheMenuScreen(const Action& action) {
  return action.is(ActionKind::Menu) || action.is(ActionKind::Sequence);
}

// Shows the menu an Action names, or returns to the main loop with a sequence; any other kind
// is answered by `otherwise`.
Next followAction(Program& program, Next otherwise) {
  ProgramState& state = program.state;
  if (state.currentAction.is(ActionKind::Sequence)) return Next::Return;
  if (state.currentAction.is(ActionKind::Menu)) {
    state.menuFile = state.currentAction.file;
    state.menuExtra = state.currentAction.extra;
    return Next::ReadAgain;
  }
  return otherwise;
}

Next stepBackFromMenu(Program& program) {
  ProgramState& state = program.state;
  dispatchStepBack(program);
  if (state.currentAction.kind.empty()) {
    program.console.beep();
    return Next::Redraw;
  }
  state.menuFile = state.currentAction.file;
  state.menuExtra = state.currentAction.extra;
  return Next::ReadAgain;
}

// A character other than Esc and "?": A to P and a to p name entries 1 to 16, any other code is
// the entry number itself (so Ctrl-A, Tab or Enter choose entries too).
Next chooseEntry(Program& program, const Menu& menu, int code) {
  const int e = entryOfKey(code, kMaxMenuEntries);
  if (e < 1 || e > menu.entryCount) {
    program.console.beep();
    return Next::WaitAgain;
  }
  const Action& chosen = menu.entries[e].action;
  if (chosen.kind == kEmptyEntry) return Next::ReadAgain;
  program.state.currentAction = chosen;
  if (!takenByTheMenuScreen(chosen)) dispatchAction(program, chosen);
  // Back from a viewer the menu is still in memory and is only drawn again, unless the viewer
  // left a menu or a sequence to go to.
  return followAction(program, Next::Redraw);
}

Next boundKey(Program& program) {
  handleFunctionKey(program);
  const Action& action = program.state.currentAction;
  if (action.kind.empty()) return Next::Redraw;
  if (!takenByTheMenuScreen(action)) dispatchAction(program, action);
  // A menu or a sequence that the Action left (a jump word or a function key of the text reader)
  // is followed too, so that the learner's choice is not lost; otherwise the menu is read again.
  return followAction(program, Next::ReadAgain);
}

Next takeNote(Program& program) {
  beginNote(program);
  writeMenuNoteHeader(program);
  writeNotesRule(program, '-');
  handleFunctionKey(program);
  writeNotesRule(program, '<');
  endNote(program);
  return Next::Redraw;
}

Next handleExtendedKey(Program& program, int code) {
  switch (code) {
    case kScanF1:
    case kScanF2:
    case kScanF3:
    case kScanF4:
      return boundKey(program);
    case kScanF8:
      if (program.state.notesLogOn) return takeNote(program);
      return Next::ReadAgain;
    case kScanF9:
    case kScanF10:
      handleFunctionKey(program);
      return Next::Redraw;
    default:
      return Next::ReadAgain;
  }
}

Next handleKey(Program& program, const Menu& menu) {
  ProgramState& state = program.state;
  state.lastKey = program.console.waitKey();
  const int code = state.lastKey.code;
  state.keyCode = code;
  if (state.lastKey.extended) return handleExtendedKey(program, code);
  if (code == kKeyEsc) return stepBackFromMenu(program);
  if (code == '?') {
    showAboutScreen(program);
    return Next::ReadAgain;
  }
  return chooseEntry(program, menu, code);
}

}  // namespace

void runMenuScreen(Program& program, const std::string& file, const std::string& extra) {
  program.state.menuFile = file;
  program.state.menuExtra = extra;
  Menu menu;
  Next next = Next::ReadAgain;
  for (;;) {
    if (next == Next::ReadAgain) startMenu(program, menu);
    if (next != Next::WaitAgain) drawMenu(program, menu);
    next = handleKey(program, menu);
    if (next == Next::Return) return;
  }
}

}  // namespace coursh
