// The painter judged by what a terminal ends up showing: frames of every kind painted with the
// strings of each terminal's own description, on a model of that terminal, show the screen model
// cell for cell, in its colours, with the cursor where the screen has it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/painted_terminal.h"

namespace coursh::testing {
namespace {

ScreenCells blankCells(std::uint8_t attribute = 0x07) {
  ScreenCells cells{};
  cells.fill(Cell{' ', attribute});
  return cells;
}

// Writes `text` into `cells` from row and column (from 1) in `attribute`.
void put(ScreenCells& cells, int row, int column, std::string_view text,
         std::uint8_t attribute = 0x07) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1) + i] =
        Cell{static_cast<std::uint8_t>(text[i]), attribute};
  }
}

// Rows 1 to 20 of a text from its line `first` on, and a status row.
ScreenCells textPage(int first) {
  ScreenCells cells = blankCells(0x17);
  for (int row = 1; row <= 20; ++row) {
    put(cells, row, 1, "line " + std::to_string(first + row) + " of the text", 0x17);
  }
  put(cells, 25, 1, std::string(80, '\xcd'), 0x1e);
  return cells;
}

struct Frame {
  const char* what;
  std::function<void(ScreenCells&)> change;
  int cursorRow;
  int cursorColumn;
};

// A menu whose title row is as wide as the screen, then what a learner does with it.
const std::vector<Frame>& frames() {
  static const std::vector<Frame> kFrames = {
      {"a menu under a title as wide as the screen",
       [](ScreenCells& cells) {
         cells = blankCells(0x1f);
         put(cells, 1, 1, std::string(80, '\xdb'), 0x4e);
         put(cells, 2, 20, "THE NIGHT SKY", 0x1f);
         for (int entry = 0; entry < 6; ++entry) {
           put(cells, 4 + 2 * entry, 10,
               std::string(1, static_cast<char>('A' + entry)) + " - entry", 0x1b);
         }
         put(cells, 25, 1, "CHOICE:", 0x70);
       },
       25, 9},
      {"the last column of a row, then the start of the next",
       [](ScreenCells& cells) {
         put(cells, 4, 80, "z", 0x9c);
         put(cells, 5, 1, "after", 0x2f);
       },
       5, 6},
      {"every row as wide as the screen, the last one too",
       [](ScreenCells& cells) {
         for (int row = 1; row <= kScreenRows; ++row) {
           put(cells, row, 1, std::string(80, static_cast<char>('a' + row)),
               static_cast<std::uint8_t>(row * 9));
         }
       },
       25, 81},
      {"a few cells changed after rows as wide as the screen",
       [](ScreenCells& cells) {
         put(cells, 3, 79, "XY", 0x0e);
         put(cells, 4, 1, "Q", 0x0e);
         put(cells, 6, 40, "mid", 0x71);
       },
       4, 2},
      {"a text page", [](ScreenCells& cells) { cells = textPage(0); }, 25, 1},
      {"the text a line on", [](ScreenCells& cells) { cells = textPage(1); }, 25, 1},
      {"and another", [](ScreenCells& cells) { cells = textPage(2); }, 25, 1},
      {"a line back", [](ScreenCells& cells) { cells = textPage(1); }, 25, 1},
      {"a page on", [](ScreenCells& cells) { cells = textPage(21); }, 25, 1},
      {"blank tails shorter than the rows were",
       [](ScreenCells& cells) {
         cells = textPage(21);
         for (int row = 1; row <= 20; ++row) {
           put(cells, row, 3, std::string(78, ' '),
               static_cast<std::uint8_t>(row % 2 != 0 ? 0x17 : 0x47));
         }
       },
       1, 1},
      {"blinking and reversed", [](ScreenCells& cells) { put(cells, 10, 10, "blink", 0xce); }, 10,
       15},
  };
  return kFrames;
}

TEST(PaintedFramesTest, EveryTerminalShowsEachFrame) {
  for (const ModelledTerminal& terminal : modelledTerminals()) {
    std::optional<DescribedTerminal> described = describedTerminal(terminal.name);
    if (!described) {
      ADD_FAILURE() << "no terminfo entry for " << terminal.name;
      continue;
    }
    for (bool utf8 : {true, false}) {
      PaintedTerminal painted(terminal, *described, utf8);
      ScreenCells cells = blankCells();
      for (const Frame& frame : frames()) {
        frame.change(cells);
        EXPECT_EQ(painted.show(cells, frame.cursorRow, frame.cursorColumn), "")
            << "TERM=" << terminal.name << (utf8 ? "" : " (ASCII)") << ": " << frame.what;
      }
      // Written by someone else, or resized: everything again.
      painted.painter().forget();
      EXPECT_EQ(painted.show(cells, 1, 1), "") << "TERM=" << terminal.name << ": after forget";
    }
  }
}

// The notice of a terminal too small, a line of it as wide as the terminal, then the screen again.
TEST(PaintedFramesTest, TheNoticeAndTheScreenAfterIt) {
  for (const ModelledTerminal& terminal : modelledTerminals()) {
    std::optional<DescribedTerminal> described = describedTerminal(terminal.name);
    if (!described) continue;
    PaintedTerminal painted(terminal, *described, true);
    ScreenCells cells = blankCells(0x1e);
    put(cells, 3, 3, "kept", 0x1e);
    ASSERT_EQ(painted.show(cells, 1, 1), "") << terminal.name;
    EXPECT_EQ(painted.showNotice({std::string(80, 'x'), "larger"}), "") << terminal.name;
    EXPECT_EQ(painted.show(cells, 1, 1), "") << terminal.name << ": after the notice";
  }
}

// A terminal whose margin wraps at once and that has a scrolling region: writing the last column
// of the region's last row would scroll it, so no region is used.
TEST(PaintedFramesTest, NoScrollingRegionWhereTheMarginWrapsAtOnce) {
  std::optional<DescribedTerminal> described = describedTerminal("ansi");
  ASSERT_TRUE(described);
  described->strings.scrollRegion = [](int top, int bottom) {
    return "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
  };
  described->strings.scrollUp = "\n";
  described->strings.scrollDown = "\x1bM";
  const ModelledTerminal terminal = {"ansi with a scrolling region", {true, false, false}, false};
  PaintedTerminal painted(terminal, *described, true);
  for (int first : {0, 1, 2, 1}) {
    EXPECT_EQ(painted.show(textPage(first), 25, 1), "") << "the text from line " << first;
  }
}

// A terminal taller and wider than the screen: a full row no longer wraps, and the rows below the
// screen stay as they were.
TEST(PaintedFramesTest, ATerminalLargerThanTheScreen) {
  for (const ModelledTerminal& terminal : modelledTerminals()) {
    std::optional<DescribedTerminal> described = describedTerminal(terminal.name);
    if (!described) continue;
    PaintedTerminal painted(terminal, *described, true, 30, 100);
    ScreenCells cells = blankCells();
    for (const Frame& frame : frames()) {
      frame.change(cells);
      EXPECT_EQ(painted.show(cells, frame.cursorRow, frame.cursorColumn), "")
          << "TERM=" << terminal.name << ": " << frame.what;
    }
  }
}

}  // namespace
}  // namespace coursh::testing
