// The music player: one music string per line, at most 255 lines, between two trail records.
#pragma once

namespace coursh {

struct Program;

// The lines of a music file that the player plays; the rest are never read.
inline constexpr int kMaxMusicLines = 255;

void playMusicFile(Program& program);

}  // namespace coursh
