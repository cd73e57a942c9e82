// The music player: one music string per line, at most 255 lines, between two trail records.
#pragma once

namespace coursh {

struct Program;

void playMusicFile(Program& program);

}  // namespace coursh
