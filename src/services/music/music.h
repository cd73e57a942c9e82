// Music: the notation of music strings, the play queue of 38 entries consumed by a timer thread
// (in line, on a virtual clock), and the sink that sounds the tones. One Music lives for the
// whole run, with its MusicState.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace coursh {

class Trace;

class Music {
 public:
  virtual ~Music() = default;
  // Interprets one music string and queues its tones (playMusicString).
  virtual void playString(std::string_view text) = 0;
  // Stops the queue and discards what is left (before a command runs and at the end).
  virtual void stop() = 0;
  // From any thread, when a signal ends the program: what sounds stops at once, and music that
  // plays or is played afterwards ends the program (throws ProgramEnd) instead.
  virtual void cancel() = 0;
};

// `sound` is the --sound choice: "auto", "alsa", "wav:FILE", "none", or "record" (the recording
// sink on a virtual clock, whose tones and rests go to the trace). Returns null with `error` set
// for a choice that cannot be met.
std::unique_ptr<Music> makeMusic(const std::string& sound, Trace& trace, std::string& error);

void playMusicString(Music& music, std::string_view text);

}  // namespace coursh
