// The comments window of F8: eleven typed lines, each written to the notes log; and the wait for a
// key on the screens where F8 takes a note and nothing else.
#pragma once

namespace coursh {

struct Program;

void openCommentsWindow(Program& program);
// Waits for a key into lastKey. F8 with the notes log on is taken here: `writeHeader` writes the
// note's header, the comments window opens, and false tells the caller to show its screen again
// and wait anew. Any other key returns true, for the caller to act on.
bool waitForKeyTakingNotes(Program& program, void (*writeHeader)(Program&));

}  // namespace coursh
