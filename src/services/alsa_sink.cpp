// The ALSA sink: square waves on the default playback device, written in short chunks so that a
// stop silences it within a few milliseconds. The device keeps the time; if it fails in the middle
// of a run, the music goes on silently on the queue's clock. Built without ALSA, nothing opens.
#include "services/sound_sink.h"

#ifdef COURSH_HAVE_ALSA

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "services/square_wave.h"

namespace coursh {
namespace {

// About 10 ms a chunk, and a device buffer of about 50 ms: short enough for a stop to be heard
// at once, long enough not to run dry between two chunks.
constexpr snd_pcm_uframes_t kChunkFrames = kSampleRate / 100;
constexpr unsigned int kLatencyMicroseconds = 50'000;

// ALSA reports its failures on standard error, which is the learner's screen; the program says
// nothing about sound and falls back to silence instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaSink : public SoundSink {
 public:
  explicit AlsaSink(snd_pcm_t* pcm) : pcm_(pcm) {}
  ~AlsaSink() override {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
  }
  AlsaSink(const AlsaSink&) = delete;
  AlsaSink& operator=(const AlsaSink&) = delete;

  void play(const ToneEntry& entry, ToneTime& time) override {
    long long total = static_cast<long long>(entry.units) * kSamplesPerUnit;
    std::array<std::int16_t, kChunkFrames> chunk{};
    for (long long done = 0; done < total;) {
      if (time.stopped()) {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
        return;
      }
      if (broken_) {
        time.wait(static_cast<int>((total - done) / kSamplesPerUnit));
        return;
      }
      auto count = static_cast<snd_pcm_uframes_t>(std::min<long long>(total - done, kChunkFrames));
      squareWave(entry.frequency, done, chunk.data(), count);
      snd_pcm_sframes_t written = snd_pcm_writei(pcm_, chunk.data(), count);
      if (written < 0) written = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
      if (written < 0) {
        broken_ = true;
        continue;
      }
      done += written;
    }
  }

 private:
  snd_pcm_t* pcm_;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<SoundSink> openAlsaSink() {
  snd_lib_error_set_handler(quietAlsa);
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                         kLatencyMicroseconds) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaSink>(pcm);
}

}  // namespace coursh

#else

namespace coursh {

std::unique_ptr<SoundSink> openAlsaSink() { return nullptr; }

}  // namespace coursh

#endif
