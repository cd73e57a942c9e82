// The line field splitter: folds inputLine to lower case and cuts it into at most ten fields at
// runs of blanks and commas, keeping the tails of "shellp" and note lines whole at fixed cuts.
#pragma once

#include <array>
#include <string_view>

namespace coursh {

struct Program;

// The keys of the four note lines of the menus, whose text the splitter keeps whole.
inline constexpr std::array<std::string_view, 4> kMenuNoteKeys = {"menu.notes1", "menu.notes2",
                                                                  "menu.notes3", "menu.notes4"};

void splitLine(Program& program);

}  // namespace coursh
