// Menus and jump files hold the same thing after their heads: pairs of a label line and an
// action line, lettered from A on the screen. One walk checks both: each label against its row,
// each action line as the Action it makes, and the lines beyond the last entry read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/course_walk.h"
#include "check/shown_text_check.h"

namespace coursh {

struct EntryLayout {
  // The line of the first label.
  int firstLabelLine;
  // The characters of a label that fit beside its letter.
  std::size_t labelWidth;
  // The entries shown; lines after theirs are reported with `ignoredMessage`.
  int shownEntries;
  std::string_view ignoredMessage;
  // A menu makes an empty entry of an action line of fewer than two fields.
  bool oneWordIsEmpty;
};

struct LabelledEntry {
  const std::string& label;
  const Action& action;
};

void checkLabelledEntries(CourseWalk& walk, const std::string& name,
                          const std::vector<std::string>& lines,
                          const std::vector<LabelledEntry>& entries, const EntryLayout& layout,
                          ShownTextCheck& shown);

// The file ended where its loader could not go on: reported at its last line; what was read
// whole before is walked all the same, so one fault does not hide the rest of the course.
void reportUnfinishedFile(CourseWalk& walk, const std::string& name, std::size_t lineCount,
                          std::string problem);

}  // namespace coursh
