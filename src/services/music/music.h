// Music: the notation of music strings, the play queue of 38 entries consumed by a timer thread
// (in line, on a virtual clock), and the sink that sounds the tones. One Music lives for the
// whole run, with its MusicState.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/music/sound_sink.h"

namespace coursh {

class Trace;

class Music {
 public:
  virtual ~Music() = default;
  // Interprets one music string and queues its tones (playMusicString).
  virtual void playString(std::string_view text) = 0;
  // The lines of a music file are about to be played, in order: a player of fewer notes (the
  // terminal's) moves the whole of them by the same octaves.
  virtual void beginTune(const std::vector<std::string>& /*lines*/) {}
  // Stops the queue and discards what is left (before a command runs and at the end).
  virtual void stop() = 0;
  // From any thread, when a signal ends the program: what sounds stops at once, and music that
  // plays or is played afterwards ends the program (throws ProgramEnd) instead.
  virtual void cancel() = 0;
  // Calls `hook` once, on the program's thread, before the first tone plays in real time; never
  // when the music moves on a virtual clock, nor for music that never sounds.
  virtual void beforeRealTime(const std::function<void()>& /*hook*/) {}
  // From any thread, when the program is asked to stop (SIGTSTP): a tune that the program waits
  // for pauses at once, `hook` of whenInterrupted is called on the program's thread (it suspends
  // the program), and the tune goes on afterwards; unless `pending` says the stop has been met
  // already (at a key wait). Only music in real time waits to be stopped.
  virtual void interrupt() {}
  virtual void whenInterrupted(const std::function<bool()>& /*pending*/,
                               const std::function<void()>& /*hook*/) {}
};

// `sound` is the --sound choice: "auto", "alsa", "terminal" (written through `terminal`),
// "wav:FILE", "none", or "record" (the recording sink on a virtual clock, whose tones and rests go
// to the trace). Returns null with `error` set for a choice that cannot be met.
std::unique_ptr<Music> makeMusic(const std::string& sound, Trace& trace, std::string& error,
                                 const ControlWriter& terminal = {});

void playMusicString(Music& music, std::string_view text);

}  // namespace coursh
