// The real clock: the local date and time of day, to hundredths of a second.
#include "services/system/clock.h"

#include <time.h>

namespace coursh {
namespace {

constexpr long kNanosecondsPerHundredth = 10'000'000;

}  // namespace

ClockReading RealClock::now() {
  timespec moment{};
  ::clock_gettime(CLOCK_REALTIME, &moment);
  tm local{};
  ::localtime_r(&moment.tv_sec, &local);
  return ClockReading{local.tm_year + 1900,
                      local.tm_mon + 1,
                      local.tm_mday,
                      local.tm_hour,
                      local.tm_min,
                      local.tm_sec,
                      static_cast<int>(moment.tv_nsec / kNanosecondsPerHundredth)};
}

}  // namespace coursh
