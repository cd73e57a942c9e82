// The action dispatcher carries out the current Action by its kind, or turns the Esc request into a
// step back; the function-key handler gives F1 to F4, F8, F9 and F10 one meaning on every screen.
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

void runMusic(Program& program) {
  program.state.musicFile = program.state.currentAction.file;
  playMusicFile(program);
}

void runQuestionAction(Program& program) {
  program.state.questionFile = program.state.currentAction.file;
  program.state.questionJumpFile = program.state.currentAction.extra;
  runQuestion(program);
}

void runText(Program& program) {
  program.state.textFile = program.state.currentAction.file;
  program.state.textJumpFile = program.state.currentAction.extra;
  runTextReader(program);
}

// A menu inside the caller's screen; the caller's own screen takes over again when it returns.
void runMenu(Program& program) {
  program.state.menuFile = program.state.currentAction.file;
  program.state.menuExtra = program.state.currentAction.extra;
  runMenuScreen(program);
}

// Ends at once: no quit screen, no return to the start location, the colours left as they are.
// Whatever its file, the trail is written out first, so no entry of the run is lost.
void quitAtOnce(Program& program) {
  program.state.quitting = true;
  recordTrail(program);
  endProgram(program);
}

struct DispatchRow {
  ActionKind kind;
  void (*carryOut)(Program&);
};

// One row a kind that is carried out here; "sequence" has none, since the main loop runs
// sequences itself, and a kind no rule knows is carried out as nothing.
constexpr std::array<DispatchRow, 8> kDispatchRows = {{
    {ActionKind::Batch, runBatchFile},
    {ActionKind::Shell, runShellScreen},
    {ActionKind::Shellp, runExternalCommand},
    {ActionKind::Music, runMusic},
    {ActionKind::Question, runQuestionAction},
    {ActionKind::Text, runText},
    {ActionKind::Menu, runMenu},
    {ActionKind::Quit, quitAtOnce},
}};

class Dispatcher final : public Navigator {
 public:
  void dispatchAction(Program& program) const override { coursh::dispatchAction(program); }
  void handleFunctionKey(Program& program) const override { coursh::handleFunctionKey(program); }
};

}  // namespace

void dispatchAction(Program& program) {
  ProgramState& state = program.state;
  if (state.keyCode == kKeyEsc) {
    // Inside a sequence or a question Esc belongs to the screen; there is no menu to go back to.
    if (state.sequenceRunning || state.questionRunning) return;
    stepBack(program);
    return;
  }
  const ActionKind kind = state.currentAction.kindCode();
  for (const DispatchRow& row : kDispatchRows) {
    if (row.kind == kind) {
      row.carryOut(program);
      return;
    }
  }
}

void handleFunctionKey(Program& program) {
  ProgramState& state = program.state;
  state.keyCode = state.lastKey.code;
  switch (state.keyCode) {
    case kScanF1:
    case kScanF2:
    case kScanF3:
    case kScanF4:
      state.currentAction =
          state.functionKeyBindings[static_cast<std::size_t>(state.keyCode - kScanF1)];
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
