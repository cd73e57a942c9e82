// The jump file: pairs of a label and an action line, of which 16 are read and the first 15
// kept. The program stops on a label on the last line of the file.
#pragma once

#include <string>

#include "course/action.h"
#include "course/line_source.h"
#include "course/read_result.h"
#include "services/base/one_based.h"

namespace coursh {

inline constexpr int kMaxJumpEntries = 15;
// A 16th entry is read, so that nothing after it is, and never shown.
inline constexpr int kJumpEntriesRead = 16;

struct JumpEntry {
  std::string label;
  Action action;
  // Where the entry came from: its label's line, and its action line as written.
  int labelLine = 0;
  std::string actionText;
};

struct JumpBox {
  // Entries 1 to entryCount are used.
  OneBased<JumpEntry, kMaxJumpEntries> entries;
  int entryCount = 0;
};

ReadResult<JumpBox> readJumpFile(LineSource& lines);

}  // namespace coursh
