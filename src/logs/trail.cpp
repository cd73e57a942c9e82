// The navigation trail: every file opened for the learner is buffered for the activity log (and
// journaled, for a run killed outright) and written in blocks of 32, and once more when the
// learner quits; menus also go onto the back-stack,
// which never holds the same menu twice in a row and is cut to its newest 20 when it reaches 32.
#include "logs/trail.h"

#include <algorithm>

#include "course/action.h"
#include "logs/journal.h"
#include "logs/log_records.h"
#include "program/program_state.h"

namespace coursh {
namespace {

void bufferEntry(Program& program) {
  ProgramState& state = program.state;
  ++state.trailCount;
  TrailEntry& entry = state.trail[state.trailCount];
  entry.date = program.system.dateText();
  entry.time = program.system.timeText();
  entry.kind = state.trailAction.kind;
  entry.file = state.trailAction.file;
  entry.extra = state.trailAction.extra;
  // The last entry again on the way out is the journal's to add, should the run die now.
  if (!state.quitting) journalEntry(program, entry);
  if (state.trailCount == kTrailSize) {
    writeJournaledDump(program, DumpKind::kTrail, [&] { writeTrailDump(program, kTrailSize); });
    state.trailCount = 0;
  }
}

void pushMenu(ProgramState& state) {
  // Only the file counts: the same menu named with another extra is still the menu on top.
  if (state.backStack[state.backCount].file == state.trailAction.file) return;
  ++state.backCount;
  state.backStack[state.backCount] = state.trailAction;
  if (state.backCount < kBackStackSize) return;
  // Full: keep the newest kBackStackKept menus, in their order, at positions 1 upward.
  constexpr int kDropped = kBackStackSize - kBackStackKept;
  auto first = state.backStack.begin() + 1;
  std::copy(first + kDropped, first + kBackStackSize, first);
  state.backCount = kBackStackKept;
}

// The entry of trailAction: buffered (the buffer dumped when full) and, on the way out, followed
// by the final dump; otherwise a menu goes onto the back-stack.
void recordEntry(Program& program) {
  ProgramState& state = program.state;
  const bool activityOn = state.activityLogOn;
  if (activityOn) bufferEntry(program);
  if (activityOn && state.quitting) {
    // The entries still waiting stay counted; nothing is recorded after the end of the trail.
    writeJournaledDump(program, DumpKind::kFinal,
                       [&] { writeFinalDump(program, state.trailCount); });
    return;
  }
  if (state.trailAction.is(ActionKind::Menu)) pushMenu(state);
}

}  // namespace

void writeWaitingTrail(Program& program) noexcept {
  ProgramState& state = program.state;
  // A full buffer here means its dump was cut short by the failure that is ending the run.
  if (!state.activityLogOn || state.quitting) return;
  if (state.trailCount <= 0 || state.trailCount >= kTrailSize) return;
  if (!program.files.isOpen(kActivityLogChannel)) return;
  try {
    recordTrailEnd(program);
  } catch (const FatalError&) {
    // The log cannot take it (a full disk): what it took before stays.
  }
}

void recordTrail(Program& program, const Action& action) {
  program.state.trailAction = action;
  recordEntry(program);
}

void recordTrailEnd(Program& program) {
  program.state.quitting = true;
  recordEntry(program);
}

}  // namespace coursh
