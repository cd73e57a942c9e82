// A menu as the learner sees it: the two titles from row 1, a blank row, the entries lettered from
// "A" (each label an item of its own, so a long one moves to the next row), and the four note
// lines from row 20 in their own colour. The menu screen draws itself with this, and so do the
// checker and the course book.
#pragma once

#include <array>
#include <string>

#include "course/menu_reader.h"
#include "screens/course_look.h"

namespace coursh {

class Screen;

inline constexpr int kMenuFirstTitleRow = 1;
inline constexpr int kMenuNotesRow = 20;

// Clears `screen` and draws `menu`; the terminal's cursor waits on the first entry's letter.
void drawMenuScreen(Screen& screen, const Menu& menu, const std::array<std::string, 4>& notes,
                    const CourseLook& look);

}  // namespace coursh
