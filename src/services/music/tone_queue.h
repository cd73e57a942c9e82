// The play queue: at most 38 tones and silences waiting for the sink, taken in order. On a real
// clock the tone thread takes them, and one mutex and one condition variable guard the queue; on a
// virtual clock the program's own thread plays what it waits for, and no thread is made. An entry
// stays at the head until it has finished.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "services/music/sound_sink.h"
#include "services/music/tone_clock.h"
#include "services/music/tone_entry.h"

namespace coursh {

inline constexpr std::size_t kToneQueueSize = 38;

class ToneQueue {
 public:
  ToneQueue(SoundSink& sink, ToneClock& clock);
  ~ToneQueue();
  ToneQueue(const ToneQueue&) = delete;
  ToneQueue& operator=(const ToneQueue&) = delete;

  // Adds an entry, first waiting until the head has finished when the queue is full.
  void push(const ToneEntry& entry);
  // Returns once every entry has been played.
  void waitUntilEmpty();
  // Discards what is left and cuts the entry that is sounding short; returns once it is silent.
  void stop();
  // As stop, for good: from then on pushes are dropped and no wait waits. Any thread may call it.
  void cancel();
  bool cancelled() const;
  // Called once on the program's thread, just before the tone thread is made.
  void beforeThread(std::function<void()> hook) { beforeThread_ = std::move(hook); }
  // From any thread: the program's wait on the queue (for room, or for the tune's end) pauses the
  // queue, calls the hook of whenInterrupted on the program's thread, and goes on afterwards. An
  // interruption with no wait under way is met by the next wait. Only on a real clock.
  void interrupt();
  // `hook` throws nothing. While it runs no entry sounds; the entry it cut short plays again
  // from its start afterwards, and the tune goes on from there. An interruption for which
  // `pending` says false (it was met elsewhere already) leaves the tune alone.
  void whenInterrupted(std::function<bool()> pending, std::function<void()> hook) {
    interruptionPending_ = std::move(pending);
    whenInterrupted_ = std::move(hook);
  }

  std::size_t size() const;
  // How many pushes had to wait for room.
  int roomWaits() const;

 private:
  enum class ProgramWaits { Room, Empty };
  class EntryTime;

  // Time that passes only while the program waits needs no thread of its own: the program plays
  // the entries it would have waited for, in the order the tone thread would have taken them.
  bool playsInLine() const { return !clock_.passesOnItsOwn(); }
  void startThread();
  void takeEntries();
  // Returns once what the program waits for has come true; called with the lock held.
  void waitFor(std::unique_lock<std::mutex>& lock, ProgramWaits what);
  // Plays the head entry with the lock let go meanwhile, then drops it unless a stop came first.
  void playHead(std::unique_lock<std::mutex>& lock);
  // Whether what the program waits for has come true; called with the lock held.
  bool waitIsOver(ProgramWaits what) const;
  // Holds the tone thread, silent, while the hook of whenInterrupted runs; called with the lock
  // held, which is let go meanwhile.
  void pauseForInterruption(std::unique_lock<std::mutex>& lock);

  SoundSink& sink_;
  ToneClock& clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ToneEntry> entries_;
  bool playing_ = false;
  bool closing_ = false;
  bool cancelled_ = false;
  bool interrupted_ = false;
  bool paused_ = false;
  // Counts the stops, so an entry knows whether it was cut short while it played.
  std::uint64_t stops_ = 0;
  int roomWaits_ = 0;
  std::function<void()> beforeThread_;
  std::function<bool()> interruptionPending_;
  std::function<void()> whenInterrupted_;
  std::thread thread_;
};

}  // namespace coursh
