// The clock of the play queue, injected so that tests and headless runs never wait. Real time
// passes on its own; virtual time passes only while the program's thread waits on the queue, so
// a run on it always takes entries in the same order, takes no time at all and needs no thread.
#pragma once

#include <atomic>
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

class RealToneClock : public ToneClock {
 public:
  bool passesOnItsOwn() const override { return true; }
  bool waitOut(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, int units,
               const std::function<bool()>& stopped) override;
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
