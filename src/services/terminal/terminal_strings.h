// What the terminal's description (terminfo) says, read once a terminal is set up by curses: the
// strings the painter writes, the bytes that hand the terminal back after a crash, and those that
// switch bracketed paste on and off.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/terminal/terminal_colors.h"
#include "services/terminal/terminal_painter.h"

namespace coursh {

// A string capability of the terminal, padding removed; empty when it has none.
std::string capabilityText(const char* name);
// A number capability; -1 when it has none.
int capabilityNumber(const char* name);
// A terminal that cannot place its cursor (TERM=dumb) cannot show a screen.
bool canPlaceCursor();

// Padding ("$<5>", a delay for terminals of long ago) is for tputs to act on; written as it stands
// it shows.
std::string withoutPadding(std::string_view text);

// The strings the painter needs, or nothing where the terminal lacks one of them (curses paints
// there): the cursor placed by row and column, colours set by their numbers, and no scrolling when
// the last cell of the screen is written.
std::optional<TerminalStrings> painterStrings(ColorMode mode);

// Plain attributes, the terminal's own colours, a visible cursor, the keypad and paste modes off
// and the normal screen: what a crash writes before the process dies.
std::string handBackBytes(std::string_view pasteOff);

struct PasteStrings {
  std::string on;
  std::string off;
};
// Bracketed paste, where the terminal has it: its own strings, or xterm's where it speaks xterm's
// private modes (its alternate screen is one); nothing elsewhere.
PasteStrings pasteStrings();

}  // namespace coursh
