// The console's 16 colours on 8 backgrounds with blink, as a terminal can show them: colours where
// it has 16, bold for the light colours where it has 8, bold and reverse where it has none. This
// is the one place that knows how an attribute byte becomes a pen and a curses colour pair.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>

#include "services/terminal/terminal_painter.h"

namespace coursh {

enum class ColorMode { kNone, kEight, kSixteen };

// The mode for a terminal of `colors` colours and `pairs` colour pairs.
ColorMode colorModeFor(int colors, int pairs);
// How many foregrounds the mode shows as colours (0, 8 or 16).
int foregroundsOf(ColorMode mode);
// The terminal's number of console colour 0..15 (the console's blue is the terminal's colour 4).
int terminalColor(int color);

// How an attribute (blink x 128 + background x 16 + foreground) is shown.
Pen penFor(int attribute, ColorMode mode);
std::array<Pen, 256> pensFor(ColorMode mode);

// The curses colour pairs of the pens, each made when first used. Where the terminal has pairs
// to spare, pair 0 (the terminal's own colours) is never used; where it has not, pair 0 is light
// grey on black, the usual text.
class ColorPairs {
 public:
  ColorPairs(ColorMode mode, int pairs);
  short pairOf(const Pen& pen);

 private:
  ColorMode mode_;
  bool sparePairs_ = false;
  static constexpr std::size_t kSlots = std::size_t{16} * 8;
  std::bitset<kSlots> made_;
};

}  // namespace coursh
