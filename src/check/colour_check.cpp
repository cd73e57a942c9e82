// The colours of the settings as the screens hand them to the console. The console refuses a
// foreground past 31 and a background past 15; what it takes beyond 15 and 7 it shows otherwise:
// a foreground of 16 and more blinks in its colour less 16, a background of 8 and more shows as
// its colour less 8.
#include <algorithm>
#include <array>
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

// A screen's text and the background it stands on, as two settings.
struct ColourPair {
  int ColorScheme::*foreground;
  int ColorScheme::*background;
  std::string_view what;
};

constexpr std::array<ColourPair, 9> kColourPairs = {{
    {&ColorScheme::menuForeground, &ColorScheme::menuBackground, "the menus' titles and entries"},
    {&ColorScheme::menuNotesForeground, &ColorScheme::menuBackground, "the menus' note lines"},
    {&ColorScheme::textForeground, &ColorScheme::textBackground, "the texts"},
    {&ColorScheme::textPromptForeground, &ColorScheme::textBackground,
     "the texts' jump-word prompt"},
    {&ColorScheme::jumpForeground, &ColorScheme::jumpBackground, "the jump words"},
    {&ColorScheme::jumpMessageForeground, &ColorScheme::jumpBackground,
     "the jump-word box's message"},
    {&ColorScheme::questionForeground, &ColorScheme::questionBackground,
     "the questions and answers"},
    {&ColorScheme::quitForeground, &ColorScheme::quitBackground, "the quit screen"},
    {&ColorScheme::shellForeground, &ColorScheme::shellBackground,
     "the command-interpreter screen"},
}};

// The line that set a colour field, or 0.
int lineOf(int ColorScheme::*field, const SettingLines& lines) {
  for (std::size_t i = 0; i < kColorKeys.size(); ++i) {
    if (kColorKeys[i].field == field) return lines.colors[i];
  }
  return 0;
}

// Text in the colour of its own background cannot be read; the console shows a foreground past 15
// as its colour less 16 and a background past 7 as its colour less 8.
void checkColourPairs(CourseWalk& walk, const std::string& shownName, const SettingLines& lines) {
  const ColorScheme& colors = walk.program.state.colors;
  for (const ColourPair& pair : kColourPairs) {
    const int line = std::max(lineOf(pair.foreground, lines), lineOf(pair.background, lines));
    if (line == 0 || !consoleTakes(ColorUse::Foreground, colors.*pair.foreground) ||
        !consoleTakes(ColorUse::Background, colors.*pair.background)) {
      continue;
    }
    const int shown = colors.*pair.foreground % kForegrounds;
    if (shown != colors.*pair.background % kBackgrounds) continue;
    walk.report.warning({shownName, line}, std::string(pair.what) + " show in colour " +
                                               std::to_string(shown) + " on a background of " +
                                               "the same colour: the learner cannot read them");
  }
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
  checkColourPairs(walk, shownName, lines);
}

}  // namespace coursh
