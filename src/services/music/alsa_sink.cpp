// The ALSA sink: square waves on the default playback device, written in short chunks so that a
// stop silences it within a few milliseconds. The device keeps the time; if it fails in the middle
// of a run, the music goes on silently on the queue's clock. The library is loaded only when a
// device is opened, so a run without music never pays for it. Built without ALSA, nothing opens.
#include "services/music/sound_sink.h"

#ifdef COURSH_HAVE_ALSA

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "services/music/square_wave.h"

namespace coursh {
namespace {

// About 10 ms a chunk, and a device buffer of about 50 ms: short enough for a stop to be heard
// at once, long enough not to run dry between two chunks.
constexpr snd_pcm_uframes_t kChunkFrames = kSampleRate / 100;
constexpr unsigned int kLatencyMicroseconds = 50'000;

// ALSA reports its failures on standard error, which is the learner's screen; the program says
// nothing about sound and falls back to silence instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

constexpr const char* kAlsaLibrary = "libasound.so.2";

// The calls the sink makes, from the library loaded at run time.
struct AlsaCalls {
  void* library = nullptr;
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_writei) write = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
};

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Nothing when the library is not installed or lacks a call. Once loaded, the library stays for
// the rest of the run: it keeps its parsed configuration in globals of its own, which unloading
// would turn into lost memory, and a second opening finds it loaded already.
std::optional<AlsaCalls> loadAlsa() {
  AlsaCalls calls;
  calls.library = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
  if (calls.library == nullptr) return std::nullopt;
  void* library = calls.library;
  bool complete = resolve(library, "snd_lib_error_set_handler", calls.setErrorHandler) &&
                  resolve(library, "snd_pcm_open", calls.open) &&
                  resolve(library, "snd_pcm_set_params", calls.setParams) &&
                  resolve(library, "snd_pcm_writei", calls.write) &&
                  resolve(library, "snd_pcm_recover", calls.recover) &&
                  resolve(library, "snd_pcm_drop", calls.drop) &&
                  resolve(library, "snd_pcm_prepare", calls.prepare) &&
                  resolve(library, "snd_pcm_close", calls.close);
  if (complete) return calls;
  return std::nullopt;
}

class AlsaSink : public SoundSink {
 public:
  AlsaSink(const AlsaCalls& calls, snd_pcm_t* pcm) : alsa_(calls), pcm_(pcm) {}
  ~AlsaSink() override {
    alsa_.drop(pcm_);
    alsa_.close(pcm_);
  }
  AlsaSink(const AlsaSink&) = delete;
  AlsaSink& operator=(const AlsaSink&) = delete;

  void play(const ToneEntry& entry, ToneTime& time) override {
    long long total = static_cast<long long>(entry.units) * kSamplesPerUnit;
    std::array<std::int16_t, kChunkFrames> chunk{};
    for (long long done = 0; done < total;) {
      if (time.stopped()) {
        alsa_.drop(pcm_);
        alsa_.prepare(pcm_);
        return;
      }
      if (broken_) {
        time.wait(static_cast<int>((total - done) / kSamplesPerUnit));
        return;
      }
      auto count = static_cast<snd_pcm_uframes_t>(std::min<long long>(total - done, kChunkFrames));
      squareWave(entry.frequency, done, chunk.data(), count);
      snd_pcm_sframes_t written = alsa_.write(pcm_, chunk.data(), count);
      if (written < 0) written = alsa_.recover(pcm_, static_cast<int>(written), 1);
      if (written < 0) {
        broken_ = true;
        continue;
      }
      done += written;
    }
  }

 private:
  AlsaCalls alsa_;
  snd_pcm_t* pcm_;
  bool broken_ = false;
};

// The device is opened when the first entry plays, on the tone thread; a run that plays no music
// neither loads the library nor opens the device. Without one, the tones are silent.
class FirstUseAlsaSink : public SoundSink {
 public:
  void play(const ToneEntry& entry, ToneTime& time) override {
    if (!sink_) {
      sink_ = openAlsaSink();
      if (!sink_) sink_ = makeSilentSink();
    }
    sink_->play(entry, time);
  }

 private:
  std::unique_ptr<SoundSink> sink_;
};

}  // namespace

std::unique_ptr<SoundSink> openAlsaSink() {
  std::optional<AlsaCalls> calls = loadAlsa();
  if (!calls) return nullptr;
  calls->setErrorHandler(quietAlsa);
  snd_pcm_t* pcm = nullptr;
  bool opened = calls->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) >= 0;
  if (opened && calls->setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                 kSampleRate, 1, kLatencyMicroseconds) < 0) {
    calls->close(pcm);
    opened = false;
  }
  if (!opened) return nullptr;
  return std::make_unique<AlsaSink>(*calls, pcm);
}

std::unique_ptr<SoundSink> makeFirstUseAlsaSink() { return std::make_unique<FirstUseAlsaSink>(); }

}  // namespace coursh

#else

namespace coursh {

std::unique_ptr<SoundSink> openAlsaSink() { return nullptr; }

std::unique_ptr<SoundSink> makeFirstUseAlsaSink() { return makeSilentSink(); }

}  // namespace coursh

#endif
