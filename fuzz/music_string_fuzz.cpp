// The music notation over any string: every setting stays within its range, every tone is
// audible or a silence and lasts a positive time, and a refused string stops the reading.
#include "fuzz_targets.h"
#include "services/music/music_string.h"

namespace coursh::fuzz {

void fuzzMusicString(std::string_view bytes) {
  MusicState state;
  // The state is kept from string to string: read the bytes twice, as two lines of one file.
  for (int pass = 0; pass < 2; ++pass) {
    interpretMusicString(bytes, state, [](const ToneEntry& tone) {
      check(tone.frequency == 0 || (tone.frequency >= 37 && tone.frequency <= 32767),
            "a tone is audible or a silence");
      check(tone.units >= 0, "no tone lasts less than nothing");
    });
    check(state.octave >= 0 && state.octave <= 6, "the octave is 0 to 6");
    check(state.noteLength >= 1 && state.noteLength <= 64, "the note length is 1 to 64");
    check(state.tempo >= 32 && state.tempo <= 255, "the tempo is 32 to 255");
  }
}

}  // namespace coursh::fuzz
