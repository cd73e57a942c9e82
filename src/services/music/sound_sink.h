// Where the tones of the play queue go: a sound device, a WAV file, or nowhere. A sink runs on
// one thread only, one entry at a time, and never throws: the tone thread, or on a virtual clock
// the program's own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/music/tone_entry.h"

namespace coursh {

class Trace;

// The queue's side of the entry being played.
class ToneTime {
 public:
  virtual ~ToneTime() = default;
  // Waits out `units` of 1/400 second on the queue's clock; false when the queue was stopped first.
  virtual bool wait(int units) = 0;
  // True once the queue has been stopped while this entry plays.
  virtual bool stopped() = 0;
};

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Sounds one entry and returns when it has lasted its units, or soon after the queue stops.
  // A sink without a clock of its own keeps the duration with `time`.
  virtual void play(const ToneEntry& entry, ToneTime& time) = 0;
};

// Nothing sounds; the durations are kept.
std::unique_ptr<SoundSink> makeSilentSink();
// Each entry goes to the trace as "tone HZ UNITS" or "rest UNITS" as it starts, then to `sink`.
std::unique_ptr<SoundSink> makeTracingSink(std::unique_ptr<SoundSink> sink, Trace& trace);
// A mono 16-bit PCM file of square waves; null when the file cannot be created.
std::unique_ptr<SoundSink> openWavSink(const std::string& path);
// Writes a control to the learner's terminal, whole, between the painter's frames; from the tone
// thread.
using ControlWriter = std::function<void(std::string_view control)>;
// Each entry written through `write` as the terminal's Play Sound control as it starts, its
// duration in 32nds of a second; the entry then lasts its time on the queue's clock.
std::unique_ptr<SoundSink> makeTerminalSink(ControlWriter write);
// Square waves on the default ALSA device; null when no device opens or ALSA was not built in.
std::unique_ptr<SoundSink> openAlsaSink();
// The same, the device opened when the first entry plays; silent when none opens then.
std::unique_ptr<SoundSink> makeFirstUseAlsaSink();

}  // namespace coursh
