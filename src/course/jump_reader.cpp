// Reading a jump file: each action line goes through the line splitter; labels keep their case.
#include "course/jump_reader.h"

#include <algorithm>
#include <utility>

#include "course/line_splitter.h"

namespace coursh {

ReadResult<JumpBox> readJumpFile(LineSource& lines) {
  ReadResult<JumpBox> read;
  JumpBox& box = read.content;
  int count = 0;
  while (!lines.atEnd()) {
    const int p = count + 1;
    const int labelLine = lines.lineNumber();
    std::string label = lines.readLine();
    // A label on the last line of the file: the program reads past its end.
    if (lines.atEnd()) {
      read.error = pastEndOf(lines);
      return read;
    }
    std::string actionText = lines.readLine();
    if (p <= kMaxJumpEntries) {
      const SplitLine split = splitFields(actionText);
      box.entries[p] = {std::move(label),
                        {split.fields[1], split.fields[2], split.fields[3]},
                        labelLine,
                        std::move(actionText)};
    }
    count = p;
    box.entryCount = std::min(count, kMaxJumpEntries);
    if (p == kJumpEntriesRead) break;
  }
  return read;
}

}  // namespace coursh
