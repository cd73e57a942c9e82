// Menus and jump files hold the same thing after their heads: pairs of a label line and an
// action line, lettered from A on the screen. One walk checks both: each label against its row,
// each action line as the Action it makes, and the lines beyond the last entry read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/course_walk.h"
#include "check/shown_text_check.h"
#include "course/read_result.h"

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

// An entry as its reader gave it: the label, its line, the action line as written and the
// Action made of it.
struct LabelledEntry {
  const std::string& label;
  int labelLine;
  const std::string& actionText;
  const Action& action;
};

// `use`: whose jump words the entries are (None for a menu's entries).
void checkLabelledEntries(CourseWalk& walk, const std::string& name, std::size_t lineCount,
                          const std::vector<LabelledEntry>& entries, const EntryLayout& layout,
                          ShownTextCheck& shown, JumpUse use = JumpUse::None);

// The reader's error: the file ended where the program cannot go on (`pastEnd` says how), or
// another fault of the program's reading. What was read whole before is walked all the same, so
// one fault does not hide the rest of the course.
void reportReadError(CourseWalk& walk, const std::string& name, const ReadError& error,
                     std::string_view what, const std::string& pastEnd);

}  // namespace coursh
