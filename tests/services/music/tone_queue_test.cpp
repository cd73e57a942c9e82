// The play queue: foreground strings wait for it to run dry, background strings only for room,
// a stop discards what is left and cuts the sounding entry short, a cancel does so for good. No
// test waits on real time.
#include "services/music/tone_queue.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>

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

// Counts the entries it starts and the ones cut short, on the real clock.
class CountingSink : public SoundSink {
 public:
  void play(const ToneEntry& entry, ToneTime& time) override {
    {
      std::lock_guard lock(mutex_);
      ++starts_;
      playing_ = true;
    }
    changed_.notify_all();
    const bool whole = time.wait(entry.units);
    std::lock_guard lock(mutex_);
    playing_ = false;
    if (!whole) ++cut_;
  }
  void waitForStarts(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return starts_ >= count; });
  }
  bool playing() {
    std::lock_guard lock(mutex_);
    return playing_;
  }
  int starts() {
    std::lock_guard lock(mutex_);
    return starts_;
  }
  int cut() {
    std::lock_guard lock(mutex_);
    return cut_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int starts_ = 0;
  int cut_ = 0;
  bool playing_ = false;
};

// A stop while the program waits for its tune: the sounding entry is cut, the program's own
// thread is called with nothing sounding (there it suspends itself), and the tune goes on from
// the entry it paused on, which plays again from its start.
TEST(ToneQueue, AnInterruptionPausesTheTuneUntilTheProgramGoesOn) {
  constexpr int kAnHour = 3600 * kToneUnitsPerSecond;
  CountingSink sink;
  RealToneClock clock;
  ToneQueue queue(sink, clock);
  std::thread::id hookThread;
  bool silentInHook = false;
  int hooks = 0;
  queue.whenInterrupted(nullptr, [&] {
    ++hooks;
    hookThread = std::this_thread::get_id();
    silentInHook = !sink.playing();
  });
  queue.push(ToneEntry{440, kAnHour});
  std::thread stopper([&] {
    sink.waitForStarts(1);
    queue.interrupt();
    sink.waitForStarts(2);
    queue.cancel();
  });
  queue.waitUntilEmpty();
  stopper.join();
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(hookThread, std::this_thread::get_id());
  EXPECT_TRUE(silentInHook);
  EXPECT_EQ(sink.starts(), 2);
  EXPECT_EQ(sink.cut(), 2);
}

// A stop that was met before the wait (at a key wait, say) leaves the tune alone.
TEST(ToneQueue, AnInterruptionMetElsewhereLeavesTheTuneAlone) {
  constexpr int kAnHour = 3600 * kToneUnitsPerSecond;
  CountingSink sink;
  RealToneClock clock;
  ToneQueue queue(sink, clock);
  int hooks = 0;
  queue.whenInterrupted([] { return false; }, [&] { ++hooks; });
  queue.interrupt();
  queue.push(ToneEntry{440, kAnHour});
  std::thread stopper([&] {
    sink.waitForStarts(1);
    queue.cancel();
  });
  queue.waitUntilEmpty();
  stopper.join();
  EXPECT_EQ(hooks, 0);
  EXPECT_EQ(sink.starts(), 1);
}

// A signal that ends the program cancels the music from a thread of its own: the tune that plays
// in the foreground stops at once, and music played afterwards ends the program too.
TEST(ToneQueue, CancelEndsAForegroundTuneAtOnceAndForGood) {
  auto sink = std::make_unique<StartingSink>();
  StartingSink* playing = sink.get();
  QueuedMusic music(std::move(sink), std::make_unique<RealToneClock>());
  std::thread canceller([&] {
    playing->started.get_future().wait();
    music.cancel();
  });
  // Three whole notes at the slowest tempo: over twenty seconds if nothing cuts them.
  EXPECT_THROW(music.playString("T32 L1 C C C"), ProgramEnd);
  canceller.join();
  EXPECT_FALSE(playing->finished);
  EXPECT_THROW(music.playString("MB C"), ProgramEnd);
  EXPECT_EQ(music.queue().size(), 0u);
}

// On a virtual clock the program plays the entries itself; a cancel from the signal thread lands
// between two of them, or after the tune, and music from then on ends the program all the same.
TEST(ToneQueue, CancelFromAnotherThreadEndsVirtualTimeMusicForGood) {
  RecordedMusic recorded;
  std::thread canceller([&] { recorded.music->cancel(); });
  try {
    recorded.music->playString("MF" + quarterNotes(5000));
  } catch (const ProgramEnd&) {
  }
  canceller.join();
  EXPECT_THROW(recorded.music->playString("MB C"), ProgramEnd);
  EXPECT_EQ(recorded.music->queue().size(), 0u);
}

// The tone thread starts with the first tone on a real clock; a system that will not start it
// ends the run with "Out of memory" there. The child process leaves itself too little address
// space for a thread's stack.
void pushUnderATightLimit() {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const auto spare = static_cast<rlim_t>(2 * 1024 * 1024);
  rlimit limit{};
  limit.rlim_cur =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + spare;
  limit.rlim_max = limit.rlim_cur;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  StartingSink sink;
  RealToneClock clock;
  ToneQueue queue(sink, clock);
  try {
    queue.push(ToneEntry{440, 1});
  } catch (const FatalError& error) {
    std::_Exit(error.message == kOutOfMemory ? 0 : 2);
  }
  std::_Exit(1);
}

TEST(ToneQueue, ARefusedToneThreadIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve far more address space than the limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizers reserve far more address space than the limit allows";
#endif
#endif
  // A fresh process: one that has run threads before keeps their stacks for the next.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(pushUnderATightLimit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace coursh::testing
