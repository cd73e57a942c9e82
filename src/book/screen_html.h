// A screen of the program as HTML: the 25 rows of 80 cells in a <pre>, each row a span of its
// own whose text is the row's code page 437 glyphs, runs of one colour in spans of their colour
// classes, and the colours told in words below it for a reader who cannot see them.
#pragma once

#include <string>
#include <string_view>

namespace coursh {

class HtmlWriter;
class Screen;

// The style of the grid: the 16 colours as classes f0 to f15 and b0 to b7, blink as a style.
std::string_view screenStyle();

// The grid of `screen`, `label` naming it for a screen reader; rows carry data-row 1 to 25.
// `plainAttribute` is the screen's own colour, which the words below the grid leave unsaid.
void writeScreen(HtmlWriter& html, const Screen& screen, std::string_view label,
                 int plainAttribute);

// The attribute of a screen cleared in these colours: its plain colour.
int plainAttribute(int foreground, int background);

// "light blue", "brown": the names of the 16 colours.
std::string_view colourName(int colour);

}  // namespace coursh
