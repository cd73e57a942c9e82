// Placeholder until this operation is built.
#include "viewers/music_player.h"

#include "startup/program_state.h"

namespace coursh {

void playMusicFile(Program&) {}

}  // namespace coursh
