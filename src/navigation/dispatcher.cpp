// The action dispatcher carries out an Action by its kind, and turns the Esc request into a step
// back; the function-key handler gives F1 to F4, F8, F9 and F10 one meaning on every screen.
// A kind that no row knows is carried out as nothing: the dispatcher returns, the caller goes on.
#include "navigation/dispatcher.h"

#include <array>
#include <string_view>

#include "exits/external_command.h"
#include "exits/quit_screen.h"
#include "exits/shell_screen.h"
#include "logs/log_records.h"
#include "logs/trail.h"
#include "navigation/menu_screen.h"
#include "navigation/sequence_runner.h"
#include "program/navigator.h"
#include "program/program_state.h"
#include "services/console/keys.h"
#include "viewers/comments_window.h"
#include "viewers/music_player.h"
#include "viewers/question.h"
#include "viewers/text_reader.h"

namespace coursh {
namespace {

void runMusic(Program& program, const Action& action) { playMusicFile(program, action.file); }

void runQuestionAction(Program& program, const Action& action) {
  runQuestion(program, action.file, action.extra);
}

void runText(Program& program, const Action& action) {
  runTextReader(program, action.file, action.extra);
}

// A menu inside the caller's screen; the caller's own screen takes over again when it returns.
void runMenu(Program& program, const Action& action) {
  runMenuScreen(program, action.file, action.extra);
}

void runShell(Program& program, const Action& /*action*/) { runShellScreen(program); }

// Ends at once: no quit screen, no return to the start location, the colours left as they are.
// Whatever its file, the trail is written out first, so no entry of the run is lost.
void quitAtOnce(Program& program, const Action& /*action*/) {
  recordTrailEnd(program);
  endProgram(program);
}

struct DispatchRow {
  ActionKind kind;
  void (*carryOut)(Program&, const Action&);
};

// One row a kind that is carried out here; "sequence" has none, since the main loop runs
// sequences itself, and a kind no rule knows is carried out as nothing.
constexpr std::array<DispatchRow, 8> kDispatchRows = {{
    {ActionKind::Batch, runBatchFile},
    {ActionKind::Shell, runShell},
    {ActionKind::Shellp, runExternalCommand},
    {ActionKind::Music, runMusic},
    {ActionKind::Question, runQuestionAction},
    {ActionKind::Text, runText},
    {ActionKind::Menu, runMenu},
    {ActionKind::Quit, quitAtOnce},
}};

class Dispatcher final : public Navigator {
 public:
  void dispatchAction(Program& program, const Action& action) const override {
    coursh::dispatchAction(program, action);
  }
  void handleFunctionKey(Program& program) const override { coursh::handleFunctionKey(program); }
};

}  // namespace

void dispatchStepBack(Program& program) {
  const ProgramState& state = program.state;
  // Inside a sequence or a question Esc belongs to the screen; there is no menu to go back to.
  if (state.sequenceRunning || state.questionRunning) return;
  stepBack(program);
}

void dispatchAction(Program& program, const Action& requested) {
  // A copy: the viewer empties currentAction, which the caller may have handed in.
  const Action action = requested;
  const ActionKind kind = action.kindCode();
  for (const DispatchRow& row : kDispatchRows) {
    if (row.kind == kind) {
      row.carryOut(program, action);
      return;
    }
  }
}

void handleFunctionKey(Program& program) {
  ProgramState& state = program.state;
  const int code = state.lastKey.code;
  state.keyCode = code;
  switch (code) {
    case kScanF1:
    case kScanF2:
    case kScanF3:
    case kScanF4:
      state.currentAction = state.functionKeyBindings[static_cast<std::size_t>(code - kScanF1)];
      return;
    case kScanF8:
      if (state.notesLogOn) openCommentsWindow(program);
      return;
    case kScanF9:
      runShellScreen(program);
      return;
    case kScanF10:
      runQuitScreen(program);
      return;
    default:
      return;
  }
}

const Navigator& dispatcher() {
  static const Dispatcher kDispatcher;
  return kDispatcher;
}

}  // namespace coursh
