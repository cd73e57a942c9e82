// How the screens of one course look: the colours its subject file set, whether its text is UTF-8
// (each character shown as its code page 437 glyph), and whether colour lines keep their colour
// (not under NO_COLOR). A run takes it from its ProgramState; the checker and the book from the
// course they read.
#pragma once

#include <string>
#include <string_view>

#include "course/color_scheme.h"

namespace coursh {

class Screen;

struct CourseLook {
  ColorScheme colors;
  bool utf8 = false;
  bool noColor = false;
};

// A line of the author's, through the course's encoding, ended: the next line goes below it.
void writeAuthorLine(Screen& screen, const CourseLook& look, std::string_view text);

}  // namespace coursh
