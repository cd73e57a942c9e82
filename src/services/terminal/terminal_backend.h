// The terminal console (ncursesw): raw mode, keypad, the alternate screen, code page 437 glyphs
// as UTF-8, 16 colours on 8 with blink, a notice while the terminal is smaller than 80x25, and the
// terminal restored on every way out. Waiting for a key blocks on the input.
#pragma once

#include <memory>

#include "services/console/console_backend.h"

namespace coursh {

// Null when there is no terminal to open. SIGTERM and SIGHUP wake a waiting key read, which then
// ends the program (throws ProgramEnd), so every channel is written out on the way.
std::unique_ptr<ConsoleBackend> makeTerminalBackend();

}  // namespace coursh
