// The action dispatcher, the one place that carries out an Action by its kind, and the
// function-key handler that gives F1 to F4, F8, F9 and F10 one meaning on every screen.
#pragma once

namespace coursh {

struct Program;
struct ProgramState;

void dispatchAction(Program& program);
void handleFunctionKey(Program& program);
// Whether lastKey is F8 with the notes log on: the key that opens the comments window.
bool isNotesKey(const ProgramState& state);
// Waits for a key into lastKey. F8 with the notes log on is taken here: `writeHeader` writes the
// note's header, the comments window opens, and false tells the caller to show its screen again
// and wait anew. Any other key returns true, for the caller to act on.
bool waitForKeyTakingNotes(Program& program, void (*writeHeader)(Program&));

}  // namespace coursh
