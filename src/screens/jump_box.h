// The jump-word box over the lower rows of whatever screen is below it: the title rule, the
// entries lettered from "A", and the message on row 25. Drawn from row 22 - n for n entries; the
// line end on row 24 scrolls the whole screen up one row, so the box ends one row higher than
// drawn (two rows with no entries, where the blanking scrolls too).
#pragma once

#include <string_view>

#include "course/jump_reader.h"
#include "screens/course_look.h"

namespace coursh {

class Screen;

inline constexpr std::string_view kJumpBoxMessage =
    "SELECT LETTER BESIDE JUMP WORD OR 'ESC' TO RETURN";

// Draws over what `screen` shows; nothing is cleared first.
void drawJumpBox(Screen& screen, const JumpBox& box, const CourseLook& look);

}  // namespace coursh
