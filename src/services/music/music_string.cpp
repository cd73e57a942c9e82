// The music string reader. Blanks and tabs are invisible everywhere, even inside numbers and
// between a note letter and its sign; letters may be of either case. Every duration is in units
// of 1/400 second, and each note is split into its tone and the silence its style leaves.
#include "services/music/music_string.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "services/base/ascii.h"

namespace coursh {
namespace {

constexpr int kTopOctave = 6;
constexpr int kSemitones = 12;
constexpr int kHighestNoteNumber = 84;
constexpr int kShortestLength = 64;
constexpr int kLowestTempo = 32;
constexpr int kHighestTempo = 255;
// A note of length n at tempo t lasts 96000 / (t * n) units: 400 units a second, 60 seconds a
// minute, and tempo counts quarter notes.
constexpr int kWholeNoteUnits = kToneUnitsPerSecond * 60 * 4;
// A number has at most four digits; a fifth is taken only as the very last byte of the string.
constexpr int kNumberDigits = 4;

// Octave 6, C to B; every other octave derives from it.
constexpr std::array<int, kSemitones> kOctaveSix = {4186, 4435, 4699, 4978, 5274, 5588,
                                                    5920, 6272, 6645, 7040, 7459, 7902};

struct NoteLetter {
  int semitone;
  bool hasSharp;
  bool hasFlat;
};
// A to G. B sharp, C flat, E sharp and F flat are not notes of this notation.
constexpr std::array<NoteLetter, 7> kNoteLetters = {{
    {9, true, true},    // A
    {11, false, true},  // B
    {0, true, false},   // C
    {2, true, true},    // D
    {4, false, true},   // E
    {5, true, false},   // F
    {7, true, true},    // G
}};

// The share of a note that sounds; the rest of it is silence.
struct StyleShare {
  int sounding;
  int whole;
};
// In the order of MusicStyle: legato, normal, staccato.
constexpr std::array<StyleShare, 3> kStyleShares = {{{1, 1}, {7, 8}, {3, 4}}};

class MusicStringReader {
 public:
  MusicStringReader(std::string_view text, MusicState& state, const QueueTone& queue)
      : text_(text), state_(state), queue_(queue) {}

  // string -> { command }
  bool readAll() {
    while (more()) {
      commandStart_ = at_;
      if (!readCommand()) return false;
    }
    return true;
  }

  // Where the command being read (or the one that broke the rules) begins.
  std::size_t commandStart() const { return commandStart_; }

 private:
  // Skips blanks and tabs; true when a byte is left.
  bool more() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    return at_ < text_.size();
  }
  char next() { return upperLetter(text_[at_]); }
  bool take(char c) {
    if (!more() || next() != c) return false;
    ++at_;
    return true;
  }

  // command -> note | 'N' number dots | 'O' number | '>' | '<' | 'L' number | 'T' number
  //          | 'P' number dots | 'M' ('F' | 'B' | 'L' | 'N' | 'S')
  bool readCommand() {
    char command = next();
    ++at_;
    if (command >= 'A' && command <= 'G')
      return readNote(kNoteLetters[static_cast<std::size_t>(command - 'A')]);
    switch (command) {
      // clang-format off
      case 'N': return readNoteNumber();
      case 'O': return readSetting(state_.octave, 0, kTopOctave);
      case '>': state_.octave = std::min(state_.octave + 1, kTopOctave); return true;
      case '<': state_.octave = std::max(state_.octave - 1, 0); return true;
      case 'L': return readSetting(state_.noteLength, 1, kShortestLength);
      case 'T': return readSetting(state_.tempo, kLowestTempo, kHighestTempo);
      case 'P': return readPause();
      case 'M': return readMode();
      default: return false;
        // clang-format on
    }
  }

  // digits -> { digit } [';']; nullopt when the digits break the limit, 0 when there are none.
  std::optional<int> readDigits() {
    int value = 0;
    int digits = 0;
    while (more() && isAsciiDigit(text_[at_])) {
      bool lastByte = at_ + 1 == text_.size();
      if (digits == kNumberDigits && !lastByte) return std::nullopt;
      value = value * 10 + (text_[at_] - '0');
      ++digits;
      ++at_;
    }
    take(';');
    return value;
  }

  // number -> ['+'] digits, within [low, high]; a minus sign puts any number out of range.
  std::optional<int> readNumber(int low, int high) {
    take('+');
    if (!more() || !isAsciiDigit(text_[at_])) return std::nullopt;
    std::optional<int> value = readDigits();
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
  }

  bool readSetting(int& setting, int low, int high) {
    std::optional<int> value = readNumber(low, high);
    if (!value) return false;
    setting = *value;
    return true;
  }

  // dots -> { '.' }; each dot adds half of what the previous one added.
  int readDots(int duration) {
    int added = duration;
    while (take('.')) {
      added /= 2;
      duration += added;
    }
    return duration;
  }

  int duration(int length) const { return kWholeNoteUnits / (state_.tempo * length); }

  // note -> letter [ '#' | '+' | '-' ] [digits] dots; a length of 0 or none keeps noteLength.
  bool readNote(const NoteLetter& letter) {
    int semitone = letter.semitone;
    if (take('#') || take('+')) {
      if (!letter.hasSharp) return false;
      ++semitone;
    } else if (take('-')) {
      if (!letter.hasFlat) return false;
      --semitone;
    }
    std::optional<int> length = readDigits();
    if (!length || *length > kShortestLength) return false;
    if (*length == 0) length = state_.noteLength;
    sound(noteFrequency(state_.octave, semitone), readDots(duration(*length)));
    return true;
  }

  // 'N' number dots: note number n is semitone (n - 1) mod 12 of octave (n - 1) div 12; 0 rests.
  bool readNoteNumber() {
    std::optional<int> number = readNumber(0, kHighestNoteNumber);
    if (!number) return false;
    int units = readDots(duration(state_.noteLength));
    if (*number == 0) {
      queue_(ToneEntry{0, units});
      return true;
    }
    sound(noteFrequency((*number - 1) / kSemitones, (*number - 1) % kSemitones), units);
    return true;
  }

  bool readPause() {
    std::optional<int> length = readNumber(0, kShortestLength);
    if (!length) return false;
    if (*length == 0) {
      readDots(0);
      return true;
    }
    queue_(ToneEntry{0, readDots(duration(*length))});
    return true;
  }

  bool readMode() {
    if (!more()) return false;
    char mode = next();
    ++at_;
    switch (mode) {
      // clang-format off
      case 'F': state_.background = false; return true;
      case 'B': state_.background = true; return true;
      case 'L': state_.style = MusicStyle::Legato; return true;
      case 'N': state_.style = MusicStyle::Normal; return true;
      case 'S': state_.style = MusicStyle::Staccato; return true;
      default: return false;
        // clang-format on
    }
  }

  // A note sounds for its style's share (at least one unit) and is silent for the complement.
  // Each part is rounded down on its own, so a dotted note may come out a unit short.
  void sound(int frequency, int units) {
    const StyleShare& share = kStyleShares[static_cast<std::size_t>(state_.style)];
    int tone = std::max(1, units * share.sounding / share.whole);
    int silence = units * (share.whole - share.sounding) / share.whole;
    queue_(ToneEntry{frequency, tone});
    if (silence > 0) queue_(ToneEntry{0, silence});
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t commandStart_ = 0;
  MusicState& state_;
  const QueueTone& queue_;
};

}  // namespace

int noteFrequency(int octave, int semitone) {
  int value = kOctaveSix[static_cast<std::size_t>(semitone)];
  int shift = kTopOctave - octave;
  if (shift == 0) return value;
  // Halve shift times and round with the last bit shifted out.
  return (value >> shift) + ((value >> (shift - 1)) & 1);
}

bool interpretMusicString(std::string_view text, MusicState& state, const QueueTone& queue) {
  return MusicStringReader(text, state, queue).readAll();
}

bool interpretMusicString(std::string_view text, MusicState& state, const QueueTone& queue,
                          std::size_t& refusedAt) {
  MusicStringReader reader(text, state, queue);
  const bool whole = reader.readAll();
  refusedAt = whole ? text.size() : reader.commandStart();
  return whole;
}

}  // namespace coursh
