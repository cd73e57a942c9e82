// What the terminal's description (terminfo, through libtinfo) says: the one file that includes
// term.h. It opens the description of TERM, and reads from it the strings the painter writes, the
// bytes that take the terminal and hand it back, the bell and the cursor's visibility, and
// bracketed paste. The painter's strings keep no hold on the description.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/terminal/terminal_colors.h"
#include "services/terminal/terminal_keys.h"
#include "services/terminal/terminal_painter.h"

namespace coursh {

// Opens the description of the terminal that TERM names, for the terminal on `fd`: empty when it
// is open, else why not (TERM unset, not in the terminal database, no database), in words that
// follow "cannot open the terminal: ".
std::string openTerminalDescription(int fd);
// The same for the terminal named `term`, whatever TERM says.
std::string openTerminalDescription(int fd, const std::string& term);
// Frees what openTerminalDescription read.
void closeTerminalDescription();
// TERM as the description was looked up by.
std::string terminalName();

// A terminal that cannot place its cursor (TERM=dumb) cannot show a screen.
bool canPlaceCursor();

// The size the description gives, for a terminal that does not say its own.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};
TerminalSize describedSize();

// Padding ("$<5>", a delay for terminals of long ago) is for tputs to act on; written as it stands
// it shows.
std::string withoutPadding(std::string_view text);

// The colour mode the description allows: its colours and pairs, and strings to set them.
ColorMode terminalColorMode();

// The strings the painter needs, for a terminal that can place its cursor.
TerminalStrings painterStrings(ColorMode mode);

// What the back end writes besides the screen.
struct TerminalModeStrings {
  std::string enter;  // the alternate screen, the keypad's keys and bracketed paste on
  std::string leave;  // the same off and a visible cursor
  std::string hideCursor;
  std::string showCursor;
  std::string ring;  // the bell, or a flash of the screen where there is none
  // Where the terminal has no alternate screen, the shell goes on below the last row.
  bool alternateScreen = false;
};
TerminalModeStrings modeStrings();

// Every key capability the description has (kf1, kcuu1 ...) with its bytes, which last as long
// as the description is open.
std::vector<KeyCapability> keyCapabilities();

}  // namespace coursh
