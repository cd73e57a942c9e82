// The colours of the settings as the screens hand them to the console. The console refuses a
// foreground past 31 and a background past 15; what it takes beyond 15 and 7 it shows otherwise:
// a foreground of 16 and more blinks in its colour less 16, a background of 8 and more shows as
// its colour less 8.
#include <string>

#include "check/setting_lines.h"
#include "services/base/program_end.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

constexpr int kForegrounds = 16;
constexpr int kBackgrounds = 8;

// How the screens hand a colour to the console: the ".b" keys as backgrounds, the others as
// foregrounds; "color.menu.j" is read and never used.
enum class ColorUse { Foreground, Background, Unused };

ColorUse useOf(const ColorKey& color) {
  if (color.field == &ColorScheme::menuJumpForeground) return ColorUse::Unused;
  return color.key.ends_with(".b") ? ColorUse::Background : ColorUse::Foreground;
}

// The console takes a foreground and a background within its own ranges and refuses the rest.
bool consoleTakes(ColorUse use, int value) {
  Screen screen;
  try {
    if (use == ColorUse::Foreground) screen.setColors(value, 0);
    if (use == ColorUse::Background) screen.setColors(0, value);
  } catch (const FatalError&) {
    return false;
  }
  return true;
}

}  // namespace

void checkColors(CourseWalk& walk, const std::string& shownName, const SettingLines& lines) {
  const ColorScheme& colors = walk.program.state.colors;
  for (std::size_t i = 0; i < kColorKeys.size(); ++i) {
    const ColorKey& color = kColorKeys[i];
    const int value = colors.*color.field;
    const ColorUse use = useOf(color);
    if (lines.colors[i] == 0 || use == ColorUse::Unused) continue;
    const SourcePlace place = {shownName, lines.colors[i]};
    const std::string named = "colour " + std::to_string(value) + " of " + quotedName(color.key);
    if (!consoleTakes(use, value)) {
      walk.report.error(place, named + " would be refused by the console");
    } else if (use == ColorUse::Foreground && value >= kForegrounds) {
      walk.report.warning(place, named + " blinks: it shows as colour " +
                                     std::to_string(value - kForegrounds) + ", blinking");
    } else if (use == ColorUse::Background && value >= kBackgrounds) {
      walk.report.warning(place, named + " is a background past 7: it shows as colour " +
                                     std::to_string(value % kBackgrounds));
    }
  }
}

}  // namespace coursh
