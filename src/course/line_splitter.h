// The line field splitter: folds a line to lower case and cuts it into at most ten fields at
// runs of blanks and commas, keeping the tails of "shellp" and note lines whole at fixed cuts.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "services/base/one_based.h"

namespace coursh {

inline constexpr int kSplitFields = 10;

// The keys of the four note lines of the menus, whose text the splitter keeps whole.
inline constexpr std::array<std::string_view, 4> kMenuNoteKeys = {"menu.notes1", "menu.notes2",
                                                                  "menu.notes3", "menu.notes4"};

struct SplitLine {
  // The line as written, and folded to lower case.
  std::string rawLine;
  std::string lowerLine;
  // fields[1] to fields[10]; fields[0] is unused.
  OneBased<std::string, kSplitFields> fields;
  int fieldCount = 0;
  // Where each field that holds anything began in the line, from 0; the tools use it to show
  // what an author meant by a cut the fixed positions made otherwise.
  OneBased<std::size_t, kSplitFields> fieldStarts;
};

SplitLine splitFields(std::string_view line);

}  // namespace coursh
