// The clock of the play queue, injected so that tests and headless runs never wait. Real time
// passes on its own; virtual time passes only while the program's thread waits on the queue, so
// a run on it always takes entries in the same order, takes no time at all and needs no thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace coursh {

class ToneClock {
 public:
  virtual ~ToneClock() = default;
  // True when time passes while the program's thread is busy elsewhere.
  virtual bool passesOnItsOwn() const = 0;
  // Waits out `units` of 1/400 second with `lock` held on `changed`, unless `stopped` turns
  // true first; returns false when it did.
  virtual bool waitOut(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                       int units, const std::function<bool()>& stopped) = 0;
};

// Each wait ends at the end of the one before plus its own length while the queue plays on, so
// the time the thread takes between two entries never adds up over a tune: a tune of a thousand
// notes ends when its length says, on every sink. After a pause the count starts again from now.
class RealToneClock : public ToneClock {
 public:
  bool passesOnItsOwn() const override { return true; }
  bool waitOut(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, int units,
               const std::function<bool()>& stopped) override;

 private:
  // Where the last wait ended or was to end; read and written with the queue's lock held.
  std::chrono::steady_clock::time_point lastEnd_{};
};

class VirtualToneClock : public ToneClock {
 public:
  bool passesOnItsOwn() const override { return false; }
  bool waitOut(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, int units,
               const std::function<bool()>& stopped) override;
  // The units that have passed since the clock was made.
  long long elapsed() const { return elapsed_.load(); }

 private:
  std::atomic<long long> elapsed_{0};
};

}  // namespace coursh
