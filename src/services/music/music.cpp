// The choice of sound for a run: ALSA and the silent sink keep real time on a tone thread; the WAV
// file and the recording sink run on a virtual clock, in line on the program's thread, so a
// headless run or an author's file takes no time and makes no thread.
#include "services/music/music.h"

#include <utility>

#include "services/music/queued_music.h"

namespace coursh {
namespace {

constexpr std::string_view kWavPrefix = "wav:";

// Every sink's tones go to the trace as well, whichever sink sounds them.
std::unique_ptr<Music> realTimeMusic(std::unique_ptr<SoundSink> sink, Trace& trace) {
  return std::make_unique<QueuedMusic>(makeTracingSink(std::move(sink), trace),
                                       std::make_unique<RealToneClock>());
}

std::unique_ptr<Music> virtualTimeMusic(std::unique_ptr<SoundSink> sink, Trace& trace) {
  return std::make_unique<QueuedMusic>(makeTracingSink(std::move(sink), trace),
                                       std::make_unique<VirtualToneClock>());
}

}  // namespace

std::unique_ptr<Music> makeMusic(const std::string& sound, Trace& trace, std::string& error,
                                 const ControlWriter& terminal) {
  if (sound == "record") return virtualTimeMusic(makeSilentSink(), trace);
  if (sound == "none") return realTimeMusic(makeSilentSink(), trace);
  if (sound == "terminal") {
    if (terminal) return realTimeMusic(makeTerminalSink(terminal), trace);
    error = "no terminal to play the music on";
    return nullptr;
  }
  // Without a device the learner simply hears nothing, and the device is only looked for once music
  // plays; asked for by name, a missing device is an error at once.
  if (sound == "auto") return realTimeMusic(makeFirstUseAlsaSink(), trace);
  if (sound == "alsa") {
    std::unique_ptr<SoundSink> device = openAlsaSink();
    if (device) return realTimeMusic(std::move(device), trace);
    error = "cannot open the sound device";
    return nullptr;
  }
  if (sound.starts_with(kWavPrefix) && sound.size() > kWavPrefix.size()) {
    std::string path = sound.substr(kWavPrefix.size());
    std::unique_ptr<SoundSink> file = openWavSink(path);
    if (file) return virtualTimeMusic(std::move(file), trace);
    error = "cannot write the sound file '" + path + "'";
    return nullptr;
  }
  error = "unknown --sound '" + sound + "' (auto, alsa, terminal, wav:FILE or none)";
  return nullptr;
}

void playMusicString(Music& music, std::string_view text) { music.playString(text); }

}  // namespace coursh
