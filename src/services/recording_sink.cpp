// The recording sink, for tests and headless runs: each entry goes to the trace as it starts,
// "tone HZ UNITS" or "rest UNITS", and then lasts its time on the queue's clock.
#include <string>

#include "services/sound_sink.h"
#include "services/trace.h"

namespace coursh {
namespace {

class RecordingSink : public SoundSink {
 public:
  explicit RecordingSink(Trace& trace) : trace_(trace) {}

  void play(const ToneEntry& entry, ToneTime& time) override {
    if (entry.frequency == 0) {
      trace_.event("rest " + std::to_string(entry.units));
    } else {
      trace_.event("tone " + std::to_string(entry.frequency) + " " + std::to_string(entry.units));
    }
    time.wait(entry.units);
  }

 private:
  Trace& trace_;
};

}  // namespace

std::unique_ptr<SoundSink> makeRecordingSink(Trace& trace) {
  return std::make_unique<RecordingSink>(trace);
}

}  // namespace coursh
