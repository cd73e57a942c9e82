#!/bin/sh
# Tonight's Moon: the Moon's age and phase worked out from the clock.
# It only reads the date and writes to the terminal.

course=${sky_course:-the-night-sky}
now=$(date +%s)
# A new Moon on 6 January 2000 at 18:14 UTC, and the mean time from one
# new Moon to the next: 29.530588 days, in seconds.
epoch=947182440
month=2551443

age=$(( (now - epoch) % month ))
days=$(( age / 86400 ))
next=$(( (month - age) / 86400 ))

if   [ "$days" -lt 2 ];  then phase="new Moon: too close to the Sun to see"
elif [ "$days" -lt 7 ];  then phase="a waxing crescent, low in the evening sky"
elif [ "$days" -lt 9 ];  then phase="first quarter, half lit in the evening"
elif [ "$days" -lt 14 ]; then phase="waxing gibbous, up most of the night"
elif [ "$days" -lt 16 ]; then phase="full Moon, rising at sunset"
elif [ "$days" -lt 21 ]; then phase="waning gibbous, rising late in the evening"
elif [ "$days" -lt 23 ]; then phase="last quarter, high in the morning sky"
elif [ "$days" -lt 28 ]; then phase="a waning crescent, low before sunrise"
else                          phase="new Moon: too close to the Sun to see"
fi

echo
echo "  $course: tonight's Moon"
echo
echo "  Today is $(date '+%A %d %B %Y')."
echo "  The Moon is about $days days old: $phase."
echo "  The next new Moon comes in about $next days."
echo
printf '  Press Enter to return to the course. '
read -r answer
