// The Gregorian calendar: a leap year every fourth year, but for the centuries not divisible by
// 400.
#include "services/base/calendar.h"

#include <array>
#include <cstddef>

namespace coursh {

int daysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

}  // namespace coursh
