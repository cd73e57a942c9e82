// The terminal sink: the learner's own terminal plays the tones, wherever it is, through the
// Play Sound control (CSI volume ; duration ; note , ~). Durations are whole 32nds of a second,
// counted from the start of the music, so rounding never adds up: a tune keeps its length to
// within half a 32nd. Silences are sent too, at volume 0, so a terminal that queues its notes
// keeps the gaps of staccato and the pauses.
#include <algorithm>
#include <string>
#include <utility>

#include "services/music/sound_sink.h"

namespace coursh {
namespace {

constexpr int kThirtySeconds = 32;
// The longest duration one control carries; a longer entry takes several.
constexpr int kLongestControl = 255;
// Of 0 to 7: of the terminal's quiet volumes the loudest; a learner in a lab wears headphones.
constexpr int kToneVolume = 3;

std::string playSound(int volume, int duration, int note) {
  return "\x1b[" + std::to_string(volume) + ";" + std::to_string(duration) + ";" +
         std::to_string(note) + ",~";
}

class TerminalSink : public SoundSink {
 public:
  explicit TerminalSink(ControlWriter write) : write_(std::move(write)) {}

  void play(const ToneEntry& entry, ToneTime& time) override {
    unitsSoFar_ += entry.units;
    // The 32nds of the music so far, rounded; this entry takes what they grew by.
    const long long due =
        (unitsSoFar_ * kThirtySeconds + kToneUnitsPerSecond / 2) / kToneUnitsPerSecond;
    long long duration = due - sentSoFar_;
    sentSoFar_ = due;
    const bool silence = entry.frequency == 0;
    std::string controls;
    while (duration > 0) {
      const int part = static_cast<int>(std::min<long long>(duration, kLongestControl));
      controls += playSound(silence ? 0 : kToneVolume, part, silence ? 0 : entry.terminalNote);
      duration -= part;
    }
    if (!controls.empty()) write_(controls);
    time.wait(entry.units);
  }

 private:
  ControlWriter write_;
  long long unitsSoFar_ = 0;
  long long sentSoFar_ = 0;
};

}  // namespace

std::unique_ptr<SoundSink> makeTerminalSink(ControlWriter write) {
  return std::make_unique<TerminalSink>(std::move(write));
}

}  // namespace coursh
