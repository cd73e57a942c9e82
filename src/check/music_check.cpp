// A music file as the music reader reads it for the music player: up to 255 lines, each a music
// string that must pass the notation reader, which stops the program at the first command that
// breaks its rules. The strings are only read here, never played.
#include <cstdlib>
#include <string>
#include <vector>

#include "check/course_walk.h"
#include "course/music_reader.h"
#include "services/music/music_string.h"
#include "services/music/terminal_notes.h"

namespace coursh {
namespace {

// How much of a refused string the message shows, from the command that breaks the rules.
constexpr std::size_t kShownBytes = 12;
constexpr auto kPlayedLines = static_cast<std::size_t>(kMaxMusicLines);

std::string counted(int count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace

void checkMusicFile(CourseWalk& walk, const std::string& name, const SourcePlace& from) {
  const std::optional<std::string> bytes = walk.readFile(FileRole::Music, name, from);
  if (!bytes) return;
  MemoryLines source(*bytes);
  const std::vector<std::string> played = readMusicFile(source).content;
  // Refusals do not depend on the settings, but the strings are read in order all the same.
  MusicState state;
  const QueueTone ignoreTone = [](const ToneEntry&) {};
  for (std::size_t i = 0; i < played.size(); ++i) {
    const std::string& line = played[i];
    std::size_t refusedAt = 0;
    if (interpretMusicString(line, state, ignoreTone, refusedAt)) continue;
    walk.report.error(walk.placeIn(name, static_cast<int>(i + 1)),
                      "column " + std::to_string(refusedAt + 1) +
                          ": the music string is refused from here: " +
                          quotedName(line.substr(refusedAt, kShownBytes)));
  }
  // A terminal plays C5 to C7 only: a tune it moves, and the notes it moves apart from the tune.
  const std::vector<std::vector<int>> notes = tuneNotes(played, MusicState{});
  const int move = tuneOctaveMove(notes);
  if (move != 0) {
    walk.report.warning(walk.placeIn(name, 1), "a terminal plays this music " +
                                                   counted(std::abs(move), "octave") +
                                                   (move > 0 ? " higher" : " lower"));
  }
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (const int apart = notesMovedApart(notes[i], move); apart > 0) {
      walk.report.warning(walk.placeIn(name, static_cast<int>(i + 1)),
                          "a terminal plays " + counted(apart, "note") +
                              " of this line in another octave than the rest of the tune");
    }
  }
  if (linesOf(*bytes).size() > kPlayedLines) {
    walk.report.warning(walk.placeIn(name, kMaxMusicLines + 1),
                        "music lines after the 255th are not played");
  }
}

}  // namespace coursh
