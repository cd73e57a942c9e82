// The silent sink: for a machine without a sound device. Nothing sounds, but every entry lasts
// its time, so music keeps the pace it would have with sound.
#include "services/music/sound_sink.h"

namespace coursh {
namespace {

class SilentSink : public SoundSink {
 public:
  void play(const ToneEntry& entry, ToneTime& time) override { time.wait(entry.units); }
};

}  // namespace

std::unique_ptr<SoundSink> makeSilentSink() { return std::make_unique<SilentSink>(); }

}  // namespace coursh
