// The fixed screens of the exits: the quit confirmation of F10 and the warning before the command
// interpreter. Lines of their own that never change, shown whole in the colours of the subject
// file before the screen waits for its one key.
#pragma once

#include "course/color_scheme.h"

namespace coursh {

class Screen;

// Rows 1 to 19 and the caution of quitting; the text's cursor is left on row 20.
void drawQuitScreen(Screen& screen, const ColorScheme& colors);
// Rows 1 to 5 and the way back; the text's cursor is left on row 6, where the interpreter starts.
void drawShellScreen(Screen& screen, const ColorScheme& colors);

}  // namespace coursh
