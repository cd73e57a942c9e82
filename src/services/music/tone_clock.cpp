// The two clocks of the play queue: the steady clock of the machine, and a count of units.
#include "services/music/tone_clock.h"

#include <chrono>

#include "services/music/tone_entry.h"

namespace coursh {

bool RealToneClock::waitOut(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                            int units, const std::function<bool()>& stopped) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::microseconds(1'000'000LL * units / kToneUnitsPerSecond);
  return !changed.wait_until(lock, deadline, stopped);
}

bool VirtualToneClock::waitOut(std::unique_lock<std::mutex>&, std::condition_variable&, int units,
                               const std::function<bool()>& stopped) {
  if (stopped()) return false;
  elapsed_ += units;
  return true;
}

}  // namespace coursh
