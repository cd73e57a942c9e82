// Placeholder until this service is built.
#include "services/clock.h"

namespace coursh {

ClockReading RealClock::now() { return {}; }

}  // namespace coursh
