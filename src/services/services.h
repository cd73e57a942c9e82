// The services of one run, bundled; and the operations that need more than one of them:
// running a command, the fatal error display, and the end of the program.
#pragma once

#include <string_view>

#include "services/base/program_end.h"
#include "services/base/trace.h"
#include "services/console/console.h"
#include "services/files/text_files.h"
#include "services/music/music.h"
#include "services/system/system.h"

namespace coursh {

struct Services {
  Console& console;
  TextFiles& files;
  System& system;
  Music& music;
  Trace& trace;
};

// runCommand: at most 124 bytes, up to its first CR or LF; an empty line starts the interactive
// interpreter. Music stops first, the terminal is handed back while it runs, and the screen is
// painted again afterwards.
void runCommand(Services& services, std::string_view commandLine);

// endProgram: closes every channel and throws ProgramEnd; the entry point restores the terminal.
[[noreturn]] void endProgram(Services& services);

// closeEverything: the music stopped and every channel written out and closed, whatever fails
// on the way; for the ways out, where a failure can no longer be shown.
void closeEverything(Services& services) noexcept;

// stopWithError: the fatal error display at the cursor, every channel written out, the wait for
// a key where a person sits at the console, then the end (status 1 in a headless run).
[[noreturn]] void stopWithError(Services& services, const FatalError& error);

}  // namespace coursh
