// The two clocks of the play queue: the steady clock of the machine, and a count of units.
#include "services/music/tone_clock.h"

#include <chrono>

#include "services/music/tone_entry.h"

namespace coursh {

namespace {

// Later than this after the last wait's end, the queue has paused, and the next entry starts now.
constexpr std::chrono::milliseconds kPlaysOn{50};

}  // namespace

bool RealToneClock::waitOut(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                            int units, const std::function<bool()>& stopped) {
  const auto now = std::chrono::steady_clock::now();
  const auto start = now - lastEnd_ < kPlaysOn ? lastEnd_ : now;
  lastEnd_ = start + std::chrono::microseconds(1'000'000LL * units / kToneUnitsPerSecond);
  if (changed.wait_until(lock, lastEnd_, stopped)) {
    // Cut short: the next entry starts when it comes.
    lastEnd_ = {};
    return false;
  }
  return true;
}

bool VirtualToneClock::waitOut(std::unique_lock<std::mutex>&, std::condition_variable&, int units,
                               const std::function<bool()>& stopped) {
  if (stopped()) return false;
  elapsed_ += units;
  return true;
}

}  // namespace coursh
