// The menu file: two title lines, then up to 16 pairs of a label line and an action line. The
// program stops on a file that ends before its second title line or right after a label.
#pragma once

#include <string>
#include <string_view>

#include "course/action.h"
#include "course/line_source.h"
#include "course/read_result.h"
#include "services/base/one_based.h"

namespace coursh {

inline constexpr int kMaxMenuEntries = 16;
// The kind, file and extra of an empty entry.
inline constexpr std::string_view kEmptyEntry = "x";

struct MenuEntry {
  std::string label;
  Action action;
  // Where the entry came from: its label's line, and its action line as written.
  int labelLine = 0;
  std::string actionText;
};

struct Menu {
  std::string title1;
  std::string title2;
  // Entries 1 to entryCount are used.
  OneBased<MenuEntry, kMaxMenuEntries> entries;
  int entryCount = 0;
};

// The entries read whole before an error are kept.
ReadResult<Menu> readMenu(LineSource& lines);

}  // namespace coursh
