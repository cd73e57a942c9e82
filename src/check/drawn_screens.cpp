// Looking at drawn screens. A glyph is any byte but a blank, a 0 and 255, which all show blank.
#include "check/drawn_screens.h"

#include <string>

#include "course/shown_text.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// Finds glyphs that a drawn screen hides and measures text against the screen's width. unseenRows
// works on the cells of a Screen already drawn, while shownWidth and warnOfWideLine need only the
// text. Widths and look both follow the walked program's current state, so its settings must be in
// place first.
constexpr std::uint8_t kForegroundBits = 0x0f;
constexpr std::uint8_t kBackgroundBits = 0x07;
constexpr int kBackgroundShift = 4;
constexpr std::uint8_t kShownBlank = 255;

bool showsBlank(std::uint8_t byte) { return byte == ' ' || byte == 0 || byte == kShownBlank; }

}  // namespace

CourseLook checkedLook(const CourseWalk& walk) {
  const ProgramState& state = walk.program.state;
  return {state.colors, state.textInUtf8, state.noColor};
}

std::vector<int> unseenRows(const Screen& screen) {
  std::vector<int> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      const int foreground = cell.attribute & kForegroundBits;
      // The mask drops the attribute's top bit: 0x91 gives background 1 and foreground 1 and
      // counts as unseen, while 0x19 is 9 on 1 and does not.
      const int background = (cell.attribute >> kBackgroundShift) & kBackgroundBits;
      if (showsBlank(cell.byte) || foreground != background) continue;
      rows.push_back(row);
      // One such glyph settles the row, so each row is listed once, in ascending order.
      break;
    }
  }
  return rows;
}

std::size_t shownWidth(const CourseWalk& walk, std::string_view text) {
  return shownBytes(text, walk.program.state.textInUtf8).size();
}

void warnOfWideLine(CourseWalk& walk, const std::string& name, int line, std::string_view text,
                    std::string_view what) {
  const std::size_t width = shownWidth(walk, text);
  // Exactly 80 columns pass; 81 is the first width reported.
  if (width <= static_cast<std::size_t>(kScreenColumns)) return;
  walk.report.warning(walk.placeIn(name, line),
                      std::string(what) + " is " + std::to_string(width) +
                          " columns wide, wider than the screen's 80: it wraps onto the next "
                          "row and pushes what follows down");
}

}  // namespace coursh
