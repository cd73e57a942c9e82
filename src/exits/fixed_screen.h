// The fixed screens of the exits (the quit confirmation, the command-interpreter warning): lines
// of their own that never change, shown whole before the screen waits for its one key.
#pragma once

#include <span>
#include <string_view>

namespace coursh {

class Console;

// Clears the screen in the given colours, writes `lines` from row 1, one a row, and leaves the
// text's cursor on the row after them; the terminal's cursor waits where the first line that
// holds "PRESS" has it, at the start of the prompt that asks for the key.
void showFixedScreen(Console& console, int foreground, int background,
                     std::span<const std::string_view> lines);

}  // namespace coursh
