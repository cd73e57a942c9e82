// A music file's page of the book: each line's music string with the notes it plays, and the
// whole file as a WAV, made by the program's own WAV sink from the program's own reading of
// the notation. The settings carry from line to line as they do in a run, starting afresh.
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "book/book_directory.h"
#include "book/file_pages.h"
#include "services/base/printable_text.h"
#include "services/music/music_string.h"
#include "services/music/sound_sink.h"

namespace coursh {
namespace {

constexpr std::array<std::string_view, 12> kNoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                         "F#", "G",  "G#", "A",  "A#", "B"};
constexpr int kOctaves = 7;

// The WAV sink keeps no clock of its own; the book does not wait for the music.
class NoWait : public ToneTime {
 public:
  bool wait(int) override { return true; }
  bool stopped() override { return false; }
};

// "A4" for the frequency of a note of the notation; the frequency itself for any other.
std::string noteName(int frequency) {
  for (int octave = 0; octave < kOctaves; ++octave) {
    for (int semitone = 0; semitone < 12; ++semitone) {
      if (noteFrequency(octave, semitone) == frequency) {
        return std::string(kNoteNames[static_cast<std::size_t>(semitone)]) + std::to_string(octave);
      }
    }
  }
  return std::to_string(frequency) + " Hz";
}

std::string seconds(int units) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.2f s",
                static_cast<double>(units) / kToneUnitsPerSecond);
  return text.data();
}

struct PlayedLine {
  std::vector<ToneEntry> tones;
  bool refused = false;
  std::size_t refusedAt = 0;
};

std::string notesInWords(const PlayedLine& played) {
  std::string words;
  int units = 0;
  for (const ToneEntry& tone : played.tones) {
    units += tone.units;
    if (tone.frequency == 0) continue;
    words += words.empty() ? "" : " ";
    words += noteName(tone.frequency);
  }
  if (words.empty()) words = "no notes";
  words += " (" + seconds(units) + ")";
  if (played.refused) {
    words += "; the program stops with \"Illegal function call\" at character " +
             std::to_string(played.refusedAt + 1);
  }
  return words;
}

}  // namespace

std::string wavNameOf(const BookFile& file) {
  return file.page.substr(0, file.page.size() - 5) + ".wav";
}

void writeMusicContent(BookPage& page, const BookCourse& book, std::size_t file,
                       const MusicLines& lines, BookDirectory& directory) {
  HtmlWriter& html = page.html();
  const BookFile& shown = book.map.files[file];
  const std::string wavName = wavNameOf(shown);
  // The sink writes a draft of the book's folder, which becomes the WAV once it is whole.
  std::string why;
  std::optional<BookDraft> draft = directory.draft(why);
  std::unique_ptr<SoundSink> sink = draft ? openWavSink(draft->path()) : nullptr;
  NoWait noWait;
  MusicState state;
  std::vector<PlayedLine> played;
  for (const std::string& line : lines) {
    PlayedLine one;
    one.refused = !interpretMusicString(
        line, state, [&](const ToneEntry& tone) { one.tones.push_back(tone); }, one.refusedAt);
    if (sink) {
      for (const ToneEntry& tone : one.tones) sink->play(tone, noWait);
    }
    played.push_back(std::move(one));
    // The program stops at a string it refuses: nothing after it sounds.
    if (played.back().refused) break;
  }
  sink.reset();
  const bool wavWritten = draft && directory.commit(*draft, wavName, why);

  html.open("section", {{"aria-labelledby", "content-heading"}});
  html.element("h2", "The music", {{"id", "content-heading"}});
  if (wavWritten) {
    html.open("audio", {{"controls", "controls"}, {"preload", "none"}, {"src", wavName}});
    html.element("a", "The music as a WAV file", {{"href", wavName}});
    html.close();
    html.open("p");
    html.element("a", "Download the WAV (" + wavName + ")", {{"href", wavName}});
    html.close();
  } else {
    html.element("p", "The WAV file could not be written.", {{"class", "error"}});
  }
  html.open("table", {{"class", "music"}});
  html.element("caption", "Each line's music string and the notes it plays");
  html.open("thead");
  html.open("tr");
  html.element("th", "Line", {{"scope", "col"}, {"class", "number"}});
  html.element("th", "Music string", {{"scope", "col"}});
  html.element("th", "Notes", {{"scope", "col"}});
  html.close();
  html.close();
  html.open("tbody");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    html.open("tr");
    html.element("td", std::to_string(i + 1), {{"class", "number"}});
    html.element("td", printableText(lines[i]));
    html.element("td", i < played.size() ? notesInWords(played[i]) : "not played");
    html.close();
  }
  html.close();
  html.close();
  html.close();
}

}  // namespace coursh
