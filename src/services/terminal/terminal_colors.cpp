// Colour modes and pens.
#include "services/terminal/terminal_colors.h"

#include <cstddef>

namespace coursh {
namespace {

// The console's colours 0..7 (black, blue, green, cyan, red, magenta, brown, grey) as ANSI
// numbers them.
constexpr std::array<int, 8> kAnsiColors = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kLightColors = 8;
constexpr int kBackgrounds = 8;
constexpr int kBlinkBit = 128;

}  // namespace

// Both counts must reach a mode's limit, so a terminal with 256 colours but only 64 pairs gets
// kEight, as kSixteen needs 128.
ColorMode colorModeFor(int colors, int pairs) {
  if (colors >= 16 && pairs >= 16 * kBackgrounds) return ColorMode::kSixteen;
  if (colors >= 8 && pairs >= 8 * kBackgrounds) return ColorMode::kEight;
  return ColorMode::kNone;
}

int terminalColor(int color) {
  // The table holds only the eight dark colours, so a light one is looked up by its dark twin and
  // moved up again: 9 gives 4 + 8 = 12.
  return kAnsiColors[static_cast<std::size_t>(color % 8)] +
         (color >= kLightColors ? kLightColors : 0);
}

Pen penFor(int attribute, ColorMode mode) {
  int light = attribute & 15;
  int back = (attribute >> 4) & 7;
  Pen pen;
  pen.blink = (attribute & kBlinkBit) != 0;
  switch (mode) {
    case ColorMode::kSixteen:
      // Pens keep the console's colour numbers; terminalColor is not applied here.
      pen.foreground = light;
      pen.background = back;
      break;
    case ColorMode::kEight:
      // Bold stands for the lost eight: foreground 14 becomes 6 with bold.
      pen.foreground = light % 8;
      pen.background = back;
      pen.bold = light >= kLightColors;
      break;
    case ColorMode::kNone:
      pen.bold = light >= kLightColors;
      // Backgrounds 1 to 7 all look alike here.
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

}  // namespace coursh
