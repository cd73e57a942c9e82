// The music player: one music string per line, at most 255 lines, between two trail records.
#pragma once

#include <string>

namespace coursh {

struct Program;

// Plays `file`; musicFile names it while it plays.
void playMusicFile(Program& program, const std::string& file);

}  // namespace coursh
