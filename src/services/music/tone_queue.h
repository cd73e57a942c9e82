// The play queue: at most 38 tones and silences waiting for the sink, taken in order by the tone
// thread. One mutex and one condition variable guard it; the program's thread only adds entries
// and waits, the tone thread only removes them. An entry stays at the head until it has finished.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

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

  std::size_t size() const;
  // How many pushes had to wait for room.
  int roomWaits() const;

 private:
  enum class ProgramWaits { Nothing, Room, Empty };
  class EntryTime;

  void startThread();
  void takeEntries();
  // Whether what the program waits for has come true; called with the lock held.
  bool programMayGoOn() const;

  SoundSink& sink_;
  ToneClock& clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ToneEntry> entries_;
  ProgramWaits programWaits_ = ProgramWaits::Nothing;
  bool playing_ = false;
  bool closing_ = false;
  bool cancelled_ = false;
  // Counts the stops, so an entry knows whether it was cut short while it played.
  std::uint64_t stops_ = 0;
  int roomWaits_ = 0;
  std::thread thread_;
};

}  // namespace coursh
