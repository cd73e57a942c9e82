// The calendar the clock and the logs' dates keep: the Gregorian one, month by month.
#pragma once

namespace coursh {

// The days of `month` (1 to 12) in `year`: February has 29 in leap years.
int daysInMonth(int year, int month);

}  // namespace coursh
