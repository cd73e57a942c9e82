// The music notation on the recording sink: each string from the first settings of a run, and
// what it queues in the trace's words; "refused" ends a string that breaks the rules.
#include <gtest/gtest.h>

#include <string_view>

#include "services/music/music_test_support.h"

namespace coursh::testing {
namespace {

struct NotationCase {
  std::string_view text;
  std::string_view played;
};

constexpr NotationCase kCases[] = {
    // Timing and styles: a quarter note at tempo 120 is 200 units.
    {"T120 L4 C", "tone 1047 175, rest 25"},
    {"ML T120 L4 C", "tone 1047 200"},
    {"MS C", "tone 1047 150, rest 50"},
    {"MN C8", "tone 1047 87, rest 12"},
    {"T255 ML C", "tone 1047 94"},
    {"T32 ML C", "tone 1047 750"},
    {"ML C64", "tone 1047 12"},
    {"T255 C64", "tone 1047 4"},
    // Dots add half of what was added last; each part of a note is rounded down on its own.
    {"ML C4.", "tone 1047 300"},
    {"ML C4..", "tone 1047 350"},
    {"T255 ML C4...", "tone 1047 175"},
    {"C4.", "tone 1047 262, rest 37"},
    // Frequencies from octave 6 by halving and rounding.
    {"ML O2 A", "tone 440 200"},
    {"ML O4 A", "tone 1760 200"},
    {"ML O2 C", "tone 262 200"},
    {"ML O0 C", "tone 65 200"},
    {"ML O6 B", "tone 7902 200"},
    {"ML O6 > C", "tone 4186 200"},
    {"ML O0 < C", "tone 65 200"},
    {"ML O3 >> C <C", "tone 2093 200, tone 1047 200"},
    // Signs, also after a blank and in lower case; a flat is the semitone below.
    {"ML C#", "tone 1109 200"},
    {"ML C+", "tone 1109 200"},
    {"ml c #", "tone 1109 200"},
    {"ML D-", "tone 1109 200"},
    {"ML A-", "tone 1661 200"},
    {"ML E-", "tone 1245 200"},
    {"ML C B#", "tone 1047 200, refused"},
    {"C-", "refused"},
    {"E#", "refused"},
    {"F-", "refused"},
    // Note numbers: 1 to 84 from C of octave 0, 0 a rest of the current length.
    {"ML N1", "tone 65 200"},
    {"ML N84", "tone 7902 200"},
    {"ML N34", "tone 440 200"},
    {"N0", "rest 200"},
    {"N0.", "rest 300"},
    {"ML N1. L8 N1", "tone 65 300, tone 65 100"},
    {"N85", "refused"},
    {"N", "refused"},
    // Pauses.
    {"P0", ""},
    {"P0..", ""},
    {"P4", "rest 200"},
    {"P64", "rest 12"},
    {"P2.", "rest 600"},
    {"P65", "refused"},
    // Lengths of notes and settings.
    {"ML C8", "tone 1047 100"},
    {"ML C0", "tone 1047 200"},
    {"ML L8 C C4", "tone 1047 100, tone 1047 200"},
    {"C65", "refused"},
    {"L0", "refused"},
    {"L65", "refused"},
    {"O7", "refused"},
    {"T31", "refused"},
    {"T255", ""},
    {"T300", "refused"},
    // Numbers: "+" is ignored, blanks join digits, a minus or "=" is refused.
    {"ML T+120 C", "tone 1047 200"},
    {"ML T 1 2 0 C", "tone 1047 200"},
    {"T-120", "refused"},
    {"T=120;", "refused"},
    {"T", "refused"},
    {"O", "refused"},
    {"ML C00008", "tone 1047 100"},
    {"ML C00008 ", "refused"},
    {"ML C000008", "refused"},
    {"ML C0008D", "tone 1047 100, tone 1175 200"},
    {"ML T0120 C", "tone 1047 200"},
    {"ML T00120 C", "refused"},
    // The ";" belongs to a number or a note, nowhere else.
    {"ML C;D", "tone 1047 200, tone 1175 200"},
    {"ML T120;O2;A", "tone 440 200"},
    {"ML C;;", "tone 1047 200, refused"},
    {"MF;", "refused"},
    {";", "refused"},
    // Modes.
    {"M", "refused"},
    {"MX", "refused"},
    {"M L C", "tone 1047 200"},
    // Bytes that are no command; the commands before them have been queued.
    {"ML C,D", "tone 1047 200, refused"},
    {"ML C X D", "tone 1047 200, refused"},
    {"5", "refused"},
    {"H", "refused"},
    {"\xC3", "refused"},
    {"", ""},
    {" \t ", ""},
};

TEST(MusicString, PlaysEachCaseAsTheNotationSays) {
  for (const NotationCase& c : kCases) {
    RecordedMusic recorded;
    EXPECT_EQ(recorded.play(c.text), c.played) << "string \"" << c.text << "\"";
  }
}

TEST(MusicString, SettingsCarryOverToTheNextString) {
  RecordedMusic recorded;
  recorded.play("O2 T200 MS L8");
  EXPECT_EQ(recorded.play("C"), "tone 262 45, rest 15");
  recorded.play("ML");
  EXPECT_EQ(recorded.play("> A"), "tone 880 60");
}

TEST(MusicString, SettingsBeforeARefusedCommandStay) {
  RecordedMusic recorded;
  EXPECT_EQ(recorded.play("ML O2 X"), "refused");
  EXPECT_EQ(recorded.play("A"), "tone 440 200");
}

}  // namespace
}  // namespace coursh::testing
