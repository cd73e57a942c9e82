// The play queue: foreground strings wait for it to run dry, background strings only for room,
// a stop discards what is left and cuts the sounding entry short. No test waits on real time.
#include "services/music/tone_queue.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "services/music/music_test_support.h"

namespace coursh::testing {
namespace {

std::string quarterNotes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "C";
  return text;
}

TEST(ToneQueue, BackgroundStringWaitsForRoomOnly) {
  RecordedMusic recorded;
  recorded.play("MB");
  // 40 quarter notes in normal style are 80 entries; the 42 beyond the first 38 each wait
  // until the head has finished, 21 notes of 200 units in all.
  recorded.music->playString(quarterNotes(40));
  EXPECT_EQ(recorded.music->queue().roomWaits(), 42);
  EXPECT_EQ(recorded.music->queue().size(), kToneQueueSize);
  EXPECT_EQ(recorded.trace.lines().size(), 42u);
  EXPECT_EQ(recorded.clock->elapsed(), 21 * 200);
  // A foreground string, even one that queues nothing, waits for the rest.
  recorded.play("MF");
  EXPECT_EQ(recorded.trace.lines().size(), 80u);
  EXPECT_EQ(recorded.music->queue().size(), 0u);
  EXPECT_EQ(recorded.clock->elapsed(), 40 * 200);
}

TEST(ToneQueue, BlankStringsReturnAtOnceUnlessBackgroundMusicIsLeft) {
  RecordedMusic recorded;
  EXPECT_EQ(recorded.play(" "), "");
  EXPECT_EQ(recorded.play("MB ML CD"), "");
  EXPECT_EQ(recorded.play("  "), "");
  EXPECT_EQ(recorded.music->queue().size(), 2u);
  EXPECT_EQ(recorded.clock->elapsed(), 0);
  EXPECT_EQ(recorded.play("MF  "), "tone 1047 200, tone 1175 200");
  EXPECT_EQ(recorded.music->queue().roomWaits(), 0);
}

TEST(ToneQueue, StopDiscardsWhatIsLeft) {
  RecordedMusic recorded;
  recorded.play("MB CDE");
  recorded.music->stop();
  EXPECT_EQ(recorded.music->queue().size(), 0u);
  EXPECT_EQ(recorded.play("MF C"), "tone 1047 175, rest 25");
}

TEST(ToneQueue, RefusedStringHasQueuedItsEarlierNotes) {
  RecordedMusic recorded;
  EXPECT_THROW(recorded.music->playString("ML CD X E"), FatalError);
  EXPECT_EQ(recorded.music->queue().size(), 2u);
}

// Tells the test when its entry starts, then lasts it out on the real clock.
class StartingSink : public SoundSink {
 public:
  void play(const ToneEntry& entry, ToneTime& time) override {
    started.set_value();
    finished = time.wait(entry.units);
  }
  std::promise<void> started;
  bool finished = true;
};

TEST(ToneQueue, StopCutsARealTimeEntryShort) {
  StartingSink sink;
  RealToneClock clock;
  ToneQueue queue(sink, clock);
  constexpr int kAnHour = 3600 * kToneUnitsPerSecond;
  queue.push(ToneEntry{440, kAnHour});
  queue.push(ToneEntry{0, kAnHour});
  sink.started.get_future().wait();
  queue.stop();
  EXPECT_FALSE(sink.finished);
  EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace coursh::testing
