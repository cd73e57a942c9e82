// Sequences: the steps of a sequence file carried out one after another through the dispatcher,
// the last line (or the first menu line) handed back to the main loop as the place to go next;
// and step back, which takes the menu below the top of the back-stack and leaves the stack intact.
#include "navigation/sequence_runner.h"

#include "course/sequence_reader.h"
#include "logs/trail.h"
#include "navigation/dispatcher.h"
#include "program/course_file.h"
#include "program/program_state.h"

namespace coursh {

void runSequence(Program& program, const std::string& file, const std::string& extra) {
  ProgramState& state = program.state;
  state.sequenceFile = file;
  state.sequenceExtra = extra;
  state.sequenceRunning = true;
  recordTrail(program, makeAction(ActionKind::Sequence, state.sequenceFile, state.sequenceExtra));

  const Sequence sequence = loadCourseFile(program, state.sequenceFile, readSequenceFile);
  if (sequence.stepCount == 0) {
    // Nothing to hand back: an empty Action makes the main loop end with its message, where the
    // sequence Action left in place would run this same empty file for ever.
    state.currentAction = {};
    state.sequenceRunning = false;
    return;
  }
  for (int s = 1; s <= sequence.stepCount; ++s) {
    state.currentAction = sequence.steps[s];
    if (s == sequence.stepCount || state.currentAction.is(ActionKind::Menu)) {
      state.sequenceRunning = false;
      return;
    }
    dispatchAction(program, sequence.steps[s]);
  }
}

void stepBack(Program& program) {
  ProgramState& state = program.state;
  state.currentAction = {};
  // The top of the stack is the menu on the screen; below 2 there is nothing before it.
  if (state.backCount < 2) return;
  --state.backCount;
  state.currentAction = state.backStack[state.backCount];
}

}  // namespace coursh
