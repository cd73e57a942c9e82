// The navigation trail: entries buffered for the activity log, dumped in blocks of 32 and once more
// on quitting, and the back-stack of menus that step back pops.
#pragma once

namespace coursh {

struct Action;
struct Program;

// Records `action` as the trail's next entry, stamped now; a menu also goes onto the back-stack.
void recordTrail(Program& program, const Action& action);

// On quitting: the last entry recorded again with the time of the end, then the final dump.
// Nothing is recorded after it.
void recordTrailEnd(Program& program);

// On a way out other than quitting (a fatal error, a signal, the end of a key script, the main
// loop's message): the entries still waiting are written as on quitting, the last entry again with
// the time of the end and then the final dump, so no entry of the run is lost. Never raises.
void writeWaitingTrail(Program& program) noexcept;

}  // namespace coursh
