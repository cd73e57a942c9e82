// Colour modes, pens and colour pairs.
#include "services/terminal/terminal_colors.h"

#include <curses.h>

#include <cstddef>

namespace coursh {
namespace {

// The console's colours 0..7 as curses numbers them.
constexpr std::array<short, 8> kCursesColors = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};
constexpr int kLightColors = 8;
constexpr int kBackgrounds = 8;
constexpr int kBlinkBit = 128;
// The pair that is the terminal's own colours.
constexpr int kDefaultPair = 0;
// Light grey on black, the slot that stands in pair 0 where there are no pairs to spare.
constexpr int kUsualTextSlot = 7;

}  // namespace

ColorMode colorModeFor(int colors, int pairs) {
  if (colors >= 16 && pairs >= 16 * kBackgrounds) return ColorMode::kSixteen;
  if (colors >= 8 && pairs >= 8 * kBackgrounds) return ColorMode::kEight;
  return ColorMode::kNone;
}

int foregroundsOf(ColorMode mode) {
  switch (mode) {
    case ColorMode::kSixteen:
      return 16;
    case ColorMode::kEight:
      return 8;
    case ColorMode::kNone:
      return 0;
  }
  return 0;
}

int terminalColor(int color) {
  return kCursesColors[static_cast<std::size_t>(color % 8)] +
         (color >= kLightColors ? kLightColors : 0);
}

Pen penFor(int attribute, ColorMode mode) {
  int light = attribute & 15;
  int back = (attribute >> 4) & 7;
  Pen pen;
  pen.blink = (attribute & kBlinkBit) != 0;
  switch (mode) {
    case ColorMode::kSixteen:
      pen.foreground = light;
      pen.background = back;
      break;
    case ColorMode::kEight:
      pen.foreground = light % 8;
      pen.background = back;
      pen.bold = light >= kLightColors;
      break;
    case ColorMode::kNone:
      pen.bold = light >= kLightColors;
      pen.reverse = back != 0;
      break;
  }
  return pen;
}

std::array<Pen, 256> pensFor(ColorMode mode) {
  std::array<Pen, 256> pens{};
  for (int attribute = 0; attribute < 256; ++attribute) {
    pens[static_cast<std::size_t>(attribute)] = penFor(attribute, mode);
  }
  return pens;
}

ColorPairs::ColorPairs(ColorMode mode, int pairs)
    : mode_(mode), sparePairs_(pairs > foregroundsOf(mode) * kBackgrounds) {}

short ColorPairs::pairOf(const Pen& pen) {
  if (mode_ == ColorMode::kNone || pen.foreground < 0) return kDefaultPair;
  int slot = pen.background * foregroundsOf(mode_) + pen.foreground;
  int pair = slot + 1;
  if (!sparePairs_)
    pair = slot == kUsualTextSlot ? kDefaultPair : slot == 0 ? kUsualTextSlot : slot;
  if (pair != kDefaultPair && !made_[static_cast<std::size_t>(slot)]) {
    init_pair(static_cast<short>(pair), static_cast<short>(terminalColor(pen.foreground)),
              kCursesColors[static_cast<std::size_t>(pen.background)]);
    made_[static_cast<std::size_t>(slot)] = true;
  }
  return static_cast<short>(pair);
}

}  // namespace coursh
