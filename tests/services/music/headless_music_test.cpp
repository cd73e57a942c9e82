// Music on a virtual clock plays in line on the program's thread: a headless run's recording sink
// and an author's WAV file make no thread, and a tune of a million notes is recorded whole, each
// note at its time. No test here waits on real time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/base/trace.h"
#include "services/music/music.h"
#include "services/music/queued_music.h"

namespace coursh {
namespace {

// The threads of this process as the kernel counts them.
int threadsOfThisProcess() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

std::string notes(int count) { return std::string(static_cast<std::size_t>(count), 'C'); }

// Background strings that wait for room, a foreground one that waits for the queue to run dry,
// and a stop that discards what is left: every way the program waits on the queue.
void playEveryKindOfWait(Music& music) {
  playMusicString(music, "MB" + notes(40));
  playMusicString(music, "MF C");
  playMusicString(music, "MB CDE");
  music.stop();
}

TEST(HeadlessMusic, TheRecordingSinkAndTheWavFileMakeNoThread) {
  std::string wavPath = (std::filesystem::temp_directory_path() /
                         ("coursh-in-line-" + std::to_string(::getpid()) + ".wav"))
                            .string();
  for (const std::string& sound : {std::string("record"), "wav:" + wavPath}) {
    SCOPED_TRACE(sound);
    Trace trace;
    trace.keepLines(true);
    const int before = threadsOfThisProcess();
    std::string error;
    std::unique_ptr<Music> music = makeMusic(sound, trace, error);
    ASSERT_NE(music, nullptr) << error;
    playEveryKindOfWait(*music);
    EXPECT_EQ(threadsOfThisProcess(), before);
    // 40 notes and one, two entries each; what the stop discarded never sounded.
    EXPECT_EQ(trace.lines().size(), 82u);
  }
  std::filesystem::remove(wavPath);
}

// Notes the thread of every entry it is given.
class ThreadNotingSink : public SoundSink {
 public:
  void play(const ToneEntry& entry, ToneTime& time) override {
    threads.push_back(std::this_thread::get_id());
    time.wait(entry.units);
  }
  std::vector<std::thread::id> threads;
};

TEST(HeadlessMusic, EveryEntryPlaysOnTheProgramsThread) {
  auto sink = std::make_unique<ThreadNotingSink>();
  ThreadNotingSink* noting = sink.get();
  QueuedMusic music(std::move(sink), std::make_unique<VirtualToneClock>());
  playEveryKindOfWait(music);
  EXPECT_EQ(noting->threads.size(), 82u);
  EXPECT_EQ(std::count(noting->threads.begin(), noting->threads.end(), std::this_thread::get_id()),
            82);
}

// On a real clock the tone thread starts with the first tone, and the count above would see it
// (with any helper thread a sanitizer starts beside it).
TEST(HeadlessMusic, ARealClockStillHasItsToneThread) {
  auto sink = std::make_unique<ThreadNotingSink>();
  RealToneClock clock;
  const int before = threadsOfThisProcess();
  ToneQueue queue(*sink, clock);
  constexpr int kAnHour = 3600 * kToneUnitsPerSecond;
  queue.push(ToneEntry{440, kAnHour});
  EXPECT_GT(threadsOfThisProcess(), before);
  queue.stop();
}

// Counts what reaches it and notes when, on the virtual clock, the last entry began.
class CountingSink : public SoundSink {
 public:
  explicit CountingSink(const VirtualToneClock& clock) : clock_(clock) {}
  void play(const ToneEntry& entry, ToneTime& time) override {
    ++(entry.frequency == 0 ? rests : tones);
    last = entry;
    lastStart = clock_.elapsed();
    time.wait(entry.units);
  }
  long long tones = 0;
  long long rests = 0;
  ToneEntry last;
  long long lastStart = -1;

 private:
  const VirtualToneClock& clock_;
};

// A million quarter notes in normal style, as forty lines of a music file: two million entries,
// half of them in the background, each waiting its turn for room in the queue.
TEST(HeadlessMusic, AMillionNotesAreRecordedEachAtItsTime) {
  constexpr int kLines = 40;
  constexpr int kNotesALine = 25'000;
  constexpr long long kNotes = 1LL * kLines * kNotesALine;
  auto virtualClock = std::make_unique<VirtualToneClock>();
  VirtualToneClock* clock = virtualClock.get();
  Trace trace;
  auto counting = std::make_unique<CountingSink>(*clock);
  CountingSink* counted = counting.get();
  QueuedMusic music(makeTracingSink(std::move(counting), trace), std::move(virtualClock));
  const std::string line = notes(kNotesALine);
  for (int i = 0; i < kLines; ++i) {
    playMusicString(music, (i < kLines / 2 ? "MB" : "MF") + line);
  }
  EXPECT_EQ(counted->tones, kNotes);
  EXPECT_EQ(counted->rests, kNotes);
  EXPECT_EQ(counted->last, (ToneEntry{0, 25}));
  EXPECT_EQ(counted->lastStart, kNotes * 200 - 25);
  EXPECT_EQ(clock->elapsed(), kNotes * 200);
  EXPECT_EQ(music.queue().size(), 0u);
}

}  // namespace
}  // namespace coursh
