// The music player: reads up to 255 lines of a music file on the content channel, closes it, and
// plays the lines in order between the two trail records. It draws nothing and reads no key.
#include "viewers/music_player.h"

#include <string>
#include <vector>

#include "course/music_reader.h"
#include "log_format/log_format.h"
#include "logs/trail.h"
#include "program/course_file.h"
#include "program/program_state.h"
#include "services/console/console.h"

namespace coursh {
namespace {

// While the tune plays in the foreground no key is read, yet Ctrl-Z suspends as it does at a key
// wait, and the tune pauses meanwhile; the keys typed meanwhile wait for the next screen.
class KeysUnread {
 public:
  explicit KeysUnread(Console& console) : console_(console) { console_.setKeysUnread(true); }
  ~KeysUnread() { console_.setKeysUnread(false); }
  KeysUnread(const KeysUnread&) = delete;
  KeysUnread& operator=(const KeysUnread&) = delete;

 private:
  Console& console_;
};

}  // namespace

void playMusicFile(Program& program, const std::string& file) {
  ProgramState& state = program.state;
  state.musicFile = file;
  const Action music = makeAction(ActionKind::Music, state.musicFile);
  recordTrail(program, music);

  const std::vector<std::string> musicLines =
      loadCourseFile(program, state.musicFile, readMusicFile);
  program.music.beginTune(musicLines);
  {
    KeysUnread keysUnread(program.console);
    for (const std::string& line : musicLines) playMusicString(program.music, line);
  }

  Action back = music;
  back.file = kReturnEntry;
  recordTrail(program, back);
}

}  // namespace coursh
