// The terminal console (terminfo): raw mode, the alternate screen, code page 437 glyphs as UTF-8,
// 16 colours on 8 with blink, bracketed paste, a notice while the terminal is smaller than 80x25,
// and the terminal restored on every way out, signals and crashes included.
#pragma once

#include <memory>
#include <string>

#include "services/console/console_backend.h"
#include "services/terminal/interactive_backend.h"

namespace coursh {

// Null when there is no terminal to open, with `whyNot` saying why. A signal that would end the
// program wakes a waiting key read, which then ends it (throws ProgramEnd), so every channel is
// written out on the way.
std::unique_ptr<ConsoleBackend> makeTerminalBackend(const TerminalOptions& options,
                                                    std::string& whyNot);

}  // namespace coursh
