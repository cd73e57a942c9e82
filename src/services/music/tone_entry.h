// One entry of the play queue: a tone of a frequency, or a silence, lasting a number of units
// of 1/400 second. Every part of the music service counts time in these units.
#pragma once

namespace coursh {

inline constexpr int kToneUnitsPerSecond = 400;

struct ToneEntry {
  // Hertz; 0 is a silence.
  int frequency = 0;
  int units = 0;
  // Where a terminal's Play Sound control plays the tone: its note 1 (C5) to 25 (C7), the tune's
  // octave move made; 0 for a silence. Only the terminal sink reads it.
  int terminalNote = 0;
  bool operator==(const ToneEntry&) const = default;
};

}  // namespace coursh
