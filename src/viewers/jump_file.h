// The jump file as the jump-word box and the course checker read it: pairs of a label and an
// action line, of which 16 are read and the first 15 kept.
#pragma once

#include <array>
#include <string>

#include "program/program_state.h"

namespace coursh {

inline constexpr int kMaxJumpEntries = 15;
// A 16th entry is read, so that nothing after it is, and never shown.
inline constexpr int kJumpEntriesRead = 16;

struct JumpEntry {
  std::string label;
  Action action;
};

struct JumpBox {
  // Entries 1 to entryCount are used.
  OneBased<JumpEntry, kMaxJumpEntries> entries;
  int entryCount = 0;
};

// Reads `jumpFile` into `box`. A label on the last line of the file fails as a read past its end;
// the entries read whole until then are kept.
void loadJumpFile(Program& program, JumpBox& box);

}  // namespace coursh
