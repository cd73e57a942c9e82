// The terminal sink on a virtual clock with a recording terminal: the Play Sound controls that a
// music string writes (volume, duration in 32nds, note), and a tune's length against the
// recording sink's. Where a terminal plays each note of a tune, and its octave move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "services/base/trace.h"
#include "services/music/music.h"
#include "services/music/queued_music.h"
#include "services/music/terminal_notes.h"

namespace coursh {
namespace {

// A terminal that keeps what it is sent; each control shows as "VOLUME;DURATION;NOTE".
class RecordingTerminal {
 public:
  RecordingTerminal() {
    trace.keepLines(true);
    music = std::make_unique<QueuedMusic>(
        makeTracingSink(makeTerminalSink([this](std::string_view bytes) { sent += bytes; }), trace),
        std::make_unique<VirtualToneClock>());
  }

  // Plays the lines as the music player plays a music file, to their end.
  void playTune(const std::vector<std::string>& lines) {
    music->beginTune(lines);
    for (const std::string& line : lines) music->playString(line);
    music->finish();
  }

  std::string controls() const {
    static const std::regex kControl("\x1b\\[(\\d+;\\d+;\\d+),~");
    std::string shown;
    std::string rest = std::regex_replace(sent, kControl, "");
    EXPECT_EQ(rest, "") << "bytes that are no Play Sound control";
    for (std::sregex_iterator at(sent.begin(), sent.end(), kControl), end; at != end; ++at) {
      shown += (shown.empty() ? "" : " ") + (*at)[1].str();
    }
    return shown;
  }

  // The 32nds of every control, and the units of every entry the trace shows.
  int thirtySecondsSent() const {
    int total = 0;
    static const std::regex kDuration("\x1b\\[\\d+;(\\d+);\\d+,~");
    for (std::sregex_iterator at(sent.begin(), sent.end(), kDuration), end; at != end; ++at) {
      total += std::stoi((*at)[1].str());
    }
    return total;
  }
  int unitsTraced() const {
    int total = 0;
    for (const std::string& line : trace.lines()) total += std::stoi(line.substr(line.rfind(' ')));
    return total;
  }

  Trace trace;
  std::string sent;
  std::unique_ptr<QueuedMusic> music;
};

TEST(TerminalSink, WritesEachEntryAsAPlaySoundControl) {
  struct Case {
    std::vector<std::string> tune;
    const char* controls;
  };
  const Case kCases[] = {
      // A quarter at tempo 120: 175 units of tone (14 32nds) and 25 of silence (2), at volume 0.
      {{"T120 L4 O4 C"}, "3;14;13 0;2;0"},
      // Octaves 3 and 4 and the C of 5 are the terminal's own range, played where they are.
      {{"O3 C"}, "3;14;1 0;2;0"},
      {{"O5 C"}, "3;14;25 0;2;0"},
      {{"O3 B O4 B"}, "3;14;12 0;2;0 3;14;24 0;2;0"},
      // A tune below or above it moves as a whole, by the fewest octaves.
      {{"O0 C"}, "3;14;1 0;2;0"},
      {{"O6 B"}, "3;14;24 0;2;0"},
      {{"O1 C", "O2 C"}, "3;14;1 0;2;0 3;14;13 0;2;0"},
      // Too wide a tune: its high note comes down an octave on its own.
      {{"O3 C O5 D"}, "3;14;1 0;2;0 3;14;15 0;2;0"},
      // Sharps and flats, the flat of D being C sharp.
      {{"O4 C# D- E-"}, "3;14;14 0;2;0 3;14;14 0;2;0 3;14;16 0;2;0"},
      {{"O4 F+ G#"}, "3;14;19 0;2;0 3;14;21 0;2;0"},
      // Tempo 180: 116 units of tone and 16 of silence; 9.28 32nds, then 10.56 in all.
      {{"T180 O4 C"}, "3;9;13 0;2;0"},
      // Lengths: an eighth, a whole note, a sixty-fourth whose silence rounds away.
      {{"L8 O4 C"}, "3;7;13 0;1;0"},
      {{"L1 O4 C"}, "3;56;13 0;8;0"},
      {{"O4 C64"}, "3;1;13"},
      // Dotted notes: 300 and 350 units.
      {{"O4 C4."}, "3;21;13 0;3;0"},
      {{"O4 C4.."}, "3;24;13 0;4;0"},
      // Rests: a pause, a dotted pause, note 0, and a pause of 0 that is nothing.
      {{"P4"}, "0;16;0"},
      {{"P2. N0 P0"}, "0;48;0 0;16;0"},
      // Staccato leaves a quarter of each note silent, legato none.
      {{"MS O4 C"}, "3;12;13 0;4;0"},
      {{"ML O4 C D"}, "3;16;13 3;16;15"},
      // A note longer than one control carries (255 32nds) takes two.
      {{"T32 L1 ML O4 C."}, "3;255;13 3;105;13"},
      // Background music sounds all the same, once the program waits for it.
      {{"MB O4 C D"}, "3;14;13 0;2;0 3;14;15 0;2;0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tune.front());
    RecordingTerminal terminal;
    terminal.playTune(c.tune);
    EXPECT_EQ(terminal.controls(), c.controls);
    // The terminal plays the tune as long as the recording sink counts it, to 1/32 s.
    EXPECT_LE(std::abs(terminal.thirtySecondsSent() * 400 - terminal.unitsTraced() * 32), 400);
  }
}

TEST(TerminalSink, KeepsTheLengthOfATuneOfShortNotes) {
  // 5 units a note, 0.4 of a 32nd: rounded note by note the tune would not sound at all.
  RecordingTerminal terminal;
  terminal.playTune({"T255 L64 ML " + std::string(100, 'C'), "MN T120 O4 L4 C D E F G"});
  EXPECT_EQ(terminal.unitsTraced(), 500 + 5 * 200);
  EXPECT_EQ(terminal.thirtySecondsSent(), 120);
}

TEST(TerminalSink, StopsWritingWhenTheQueueIsStopped) {
  RecordingTerminal terminal;
  terminal.music->playString("MB O4 CDEFG");
  terminal.music->stop();
  terminal.music->finish();
  EXPECT_EQ(terminal.sent, "");
}

TEST(TerminalNotes, MovesATuneByWholeOctavesIntoTheTerminalsRange) {
  struct Case {
    std::vector<std::vector<int>> notes;
    int move;
  };
  const Case kCases[] = {
      {{}, 0},
      {{{37, 61}}, 0},
      {{{1}}, 3},
      {{{84}}, -2},
      // Two octaves from C to C fit in one place only.
      {{{25, 49}}, 1},
      // Wider than the range: the move that keeps the most tones, here the three low ones.
      {{{40, 40, 40, 70}}, 0},
      {{{70, 70, 70, 40}}, -1},
      // As many either way: the smaller move, and of two as small the lower.
      {{{30, 68}}, -1},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(tuneOctaveMove(c.notes), c.move);
  }
  EXPECT_EQ(terminalNote(37, 0), 1);
  EXPECT_EQ(terminalNote(61, 0), 25);
  EXPECT_EQ(terminalNote(62, 0), 14);
  EXPECT_EQ(terminalNote(1, 0), 1);
  EXPECT_EQ(terminalNote(84, 1), 24);
  EXPECT_EQ(notesMovedApart({40, 70, 20}, 0), 2);
  EXPECT_EQ(noteNumberOf(65), 1);
  EXPECT_EQ(noteNumberOf(440), 34);
  EXPECT_EQ(noteNumberOf(7902), 84);
  EXPECT_EQ(noteNumberOf(441), 0);
}

TEST(TerminalNotes, ReadsTheNotesOfATuneUpToARefusedCommand) {
  EXPECT_EQ(tuneNotes({"O2 A N1", "C X D", "E"}, MusicState{}),
            (std::vector<std::vector<int>>{{34, 1}, {25}, {}}));
}

TEST(TerminalSink, NeedsATerminalToPlayOn) {
  Trace trace;
  std::string error;
  EXPECT_EQ(makeMusic("terminal", trace, error), nullptr);
  EXPECT_EQ(error, "no terminal to play the music on");
}

}  // namespace
}  // namespace coursh
