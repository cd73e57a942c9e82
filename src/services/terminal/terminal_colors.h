// The console's 16 colours on 8 backgrounds with blink, as a terminal can show them: colours where
// it has 16, bold for the light colours where it has 8, bold and reverse where it has none. This
// is the one place that knows how an attribute byte becomes a pen.
#pragma once

#include <array>

#include "services/terminal/terminal_painter.h"

namespace coursh {

enum class ColorMode { kNone, kEight, kSixteen };

// The mode for a terminal of `colors` colours and `pairs` colour pairs.
ColorMode colorModeFor(int colors, int pairs);
// The terminal's number of console colour 0..15 for setaf and setab (ANSI order: the console's
// blue is the terminal's colour 4).
int terminalColor(int color);

// How an attribute (blink x 128 + background x 16 + foreground) is shown.
Pen penFor(int attribute, ColorMode mode);
std::array<Pen, 256> pensFor(ColorMode mode);

}  // namespace coursh
