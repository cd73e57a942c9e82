// The menu file as the menu screen and the course checker read it: two title lines, then up to
// 16 pairs of a label line and an action line. Nothing is drawn and no trail entry is recorded.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "program/program_state.h"

namespace coursh {

inline constexpr int kMaxMenuEntries = 16;
// The kind, file and extra of an empty entry.
inline constexpr std::string_view kEmptyEntry = "x";

struct MenuEntry {
  std::string label;
  Action action;
};

struct Menu {
  std::string title1;
  std::string title2;
  // Entries 1 to entryCount are used.
  OneBased<MenuEntry, kMaxMenuEntries> entries;
  int entryCount = 0;
};

// Reads `menuFile` into `menu`. A file that ends before its second title line or right after a
// label fails with the file error of the read; the entries read whole until then are kept.
void loadMenuFile(Program& program, Menu& menu);

}  // namespace coursh
