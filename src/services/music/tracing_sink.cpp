// The trace of the tones: each entry goes to the trace as it starts, "tone HZ UNITS" or
// "rest UNITS", and then sounds on the sink it was meant for. Over silence on a virtual clock it is
// the recording sink of headless runs and tests.
#include <string>
#include <utility>

#include "services/base/trace.h"
#include "services/music/sound_sink.h"

namespace coursh {
namespace {

class TracingSink : public SoundSink {
 public:
  TracingSink(std::unique_ptr<SoundSink> sink, Trace& trace)
      : sink_(std::move(sink)), trace_(trace) {}

  void play(const ToneEntry& entry, ToneTime& time) override {
    if (entry.frequency == 0) {
      trace_.event("rest " + std::to_string(entry.units));
    } else {
      trace_.event("tone " + std::to_string(entry.frequency) + " " + std::to_string(entry.units));
    }
    sink_->play(entry, time);
  }

 private:
  std::unique_ptr<SoundSink> sink_;
  Trace& trace_;
};

}  // namespace

std::unique_ptr<SoundSink> makeTracingSink(std::unique_ptr<SoundSink> sink, Trace& trace) {
  return std::make_unique<TracingSink>(std::move(sink), trace);
}

}  // namespace coursh
