// The music player: reads up to 255 lines of a music file on the content channel, closes it, and
// plays the lines in order between the two trail records. It draws nothing and reads no key.
#include "viewers/music_player.h"

#include <string>
#include <vector>

#include "logs/trail.h"
#include "program/program_state.h"

namespace coursh {
void playMusicFile(Program& program) {
  ProgramState& state = program.state;
  state.trailAction = Action{"music", state.musicFile, ""};
  recordTrail(program);

  std::vector<std::string> musicLines;
  program.files.openForReading(state.musicFile, kContentChannel);
  while (static_cast<int>(musicLines.size()) < kMaxMusicLines &&
         !program.files.atEndOfFile(kContentChannel)) {
    musicLines.push_back(program.files.readLine(kContentChannel));
  }
  program.files.closeChannel(kContentChannel);

  for (const std::string& line : musicLines) playMusicString(program.music, line);

  state.trailAction.file = kReturnEntry;
  recordTrail(program);
}

}  // namespace coursh
