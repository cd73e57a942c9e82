// The writing rules of the screen model: the pending column, the item rule, line ends and the
// scrolling of rows 1 to 24 with row 25 fixed, tabs and the other control bytes, and colours.
#include "services/console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "services/base/program_end.h"
#include "support/failure_of.h"

namespace coursh {
namespace {

using coursh::testing::failureOf;

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    // The handler counts into the fixture's own member, so a test sees bells from text and from
    // beep in one number.
    screen.setBellHandler([this] { ++bells; });
  }

  // Marks every row with its own letter in column 1 (row 1 "A" ... row 25 "Y").
  void labelRows() {
    // Moving before each letter avoids any line end, so labelling does not scroll. It leaves the
    // cursor on row 25, and tests place it again before they write.
    for (int row = 1; row <= kScreenRows; ++row) {
      screen.moveCursor(row, 1);
      screen.writeText(std::string(1, static_cast<char>('A' + row - 1)));
    }
  }
  char firstByte(int row) const { return static_cast<char>(screen.cell(row, 1).byte); }
  void expectCursor(int row, int column) const {
    EXPECT_EQ(screen.cursorRow(), row);
    EXPECT_EQ(screen.cursorColumn(), column);
  }

  Screen screen;
  int bells = 0;
};

TEST_F(ScreenTest, AFullRowAndALineEndOnRow24ScrollOnceAndKeepRow25) {
  labelRows();
  screen.moveCursor(24, 1);
  // Filling row 24 only makes the cursor pending at column 81; the line end that follows does the
  // one scroll. The label W of row 23 is then on row 22, and the blanked row 24 is on row 23.
  screen.writeText(std::string(80, ' '));
  expectCursor(24, 81);
  screen.lineEnd();
  expectCursor(24, 1);
  EXPECT_EQ(firstByte(1), 'B');
  EXPECT_EQ(firstByte(22), 'W');
  EXPECT_EQ(firstByte(23), ' ');
  EXPECT_EQ(screen.rowBytes(24), std::string(80, ' '));
  EXPECT_EQ(firstByte(25), 'Y');
}

TEST_F(ScreenTest, Row25StaysPendingUntilTheNextByteScrollsRows1To24) {
  labelRows();
  screen.moveCursor(25, 1);
  screen.writeText(std::string(80, 'x'));
  expectCursor(25, 81);
  EXPECT_EQ(firstByte(1), 'A');
  // This byte ends the pending line first. Row 25 takes no part in the scroll, so the text
  // continues on row 24 and the full row below stays as it was.
  screen.writeText("y");
  EXPECT_EQ(firstByte(1), 'B');
  EXPECT_EQ(firstByte(24), 'y');
  EXPECT_EQ(screen.rowBytes(25), std::string(80, 'x'));
  expectCursor(24, 2);
}

TEST_F(ScreenTest, ALineEndOnRow25ScrollsAndLandsOnRow24) {
  labelRows();
  screen.moveCursor(25, 5);
  screen.lineEnd();
  expectCursor(24, 1);
  EXPECT_EQ(firstByte(1), 'B');
  EXPECT_EQ(firstByte(25), 'Y');
}

TEST_F(ScreenTest, LineEndsBelowRow24MoveDownWithoutScrolling) {
  labelRows();
  screen.moveCursor(23, 7);
  screen.writeLine("");
  expectCursor(24, 1);
  // The letter A still on row 1 shows that nothing scrolled: from row 23 there was a row to move
  // down to.
  EXPECT_EQ(firstByte(1), 'A');
}

TEST_F(ScreenTest, ItemRuleAtColumn41) {
  screen.moveCursor(10, 41);
  // Only 40 columns are left from column 41, so a text of 50 bytes starts on the next row instead
  // of being split. The 40 bytes written later fit exactly, stay on row 10 and leave the cursor
  // pending.
  screen.writeText(std::string(50, 'a'));
  EXPECT_EQ(screen.rowBytes(10), std::string(80, ' '));
  EXPECT_EQ(screen.rowBytes(11), std::string(50, 'a') + std::string(30, ' '));
  expectCursor(11, 51);

  screen.moveCursor(10, 41);
  screen.writeText(std::string(40, 'b'));
  EXPECT_EQ(screen.rowBytes(10), std::string(40, ' ') + std::string(40, 'b'));
  expectCursor(10, 81);
}

TEST_F(ScreenTest, ItemRuleDoesNothingAtColumn1HoweverLong) {
  screen.moveCursor(3, 1);
  // A fresh row would offer no more room than column 1 does, so the text wraps in place, with 80
  // bytes on row 3 and 40 on row 4.
  screen.writeText(std::string(120, 'c'));
  EXPECT_EQ(screen.rowBytes(3), std::string(80, 'c'));
  EXPECT_EQ(screen.rowBytes(4), std::string(40, 'c') + std::string(40, ' '));
  expectCursor(4, 41);
}

TEST_F(ScreenTest, ItemRuleSendsTextsOf256BytesToAFreshRowEvenFromColumn2) {
  screen.moveCursor(3, 2);
  // From column 2 there are 79 places left, so the whole text moves down and row 3 stays blank.
  screen.writeText(std::string(256, 'd'));
  EXPECT_EQ(screen.cell(3, 2).byte, ' ');
  EXPECT_EQ(screen.cell(4, 1).byte, 'd');
}

TEST_F(ScreenTest, ALineEndInThePendingStateGoesDownOnlyOnce) {
  screen.moveCursor(5, 1);
  // The line end uses up the pending state, so the cursor lands on row 6 and not on row 7.
  screen.writeLine(std::string(80, 'e'));
  expectCursor(6, 1);
}

TEST_F(ScreenTest, AnEmptyTextLeavesThePendingCursorAlone) {
  screen.moveCursor(5, 71);
  screen.writeText("0123456789");
  // An empty text has no byte to place, so it must not end the pending line; otherwise the next
  // line end would reach row 7.
  screen.writeText("");
  expectCursor(5, 81);
  screen.writeLine("");
  expectCursor(6, 1);
}

TEST_F(ScreenTest, ATextThatFitsExactlyIntoThePendingStateStartsANewRowWhenItContinues) {
  screen.moveCursor(5, 79);
  screen.writeText("ab");
  expectCursor(5, 81);
  screen.writeText("c");
  EXPECT_EQ(screen.cell(6, 1).byte, 'c');
  expectCursor(6, 2);
}

TEST_F(ScreenTest, ClearScreenUsesTheCurrentColoursAndLaterColoursOnlyTouchNewText) {
  screen.moveCursor(9, 9);
  screen.setColors(14, 1);
  screen.clearScreen();
  expectCursor(1, 1);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Attribute 0x1E is background 1 in the high digit and foreground 14 in the low one.
      ASSERT_EQ(screen.cell(row, column), (Cell{32, 0x1E}));
    }
  }
  screen.setColors(15, 0);
  screen.writeText("z");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'z', 0x0F}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{32, 0x1E}));
}

TEST_F(ScreenTest, AttributesFromColourNumbers) {
  struct Case {
    int foreground;
    int background;
    std::uint8_t attribute;
  };
  // The low four bits of the foreground and the low three of the background make the attribute,
  // and a foreground of 16 or more sets the top bit. For 20 on 9 that is 0x80 + 0x04 + 0x10 =
  // 0x94.
  constexpr Case kCases[] = {
      {7, 0, 0x07}, {15, 7, 0x7F}, {20, 9, 0x94}, {31, 15, 0xFF}, {16, 8, 0x80}, {0, 0, 0x00},
  };
  for (const Case& c : kCases) {
    screen.setColors(c.foreground, c.background);
    EXPECT_EQ(screen.attribute(), c.attribute) << c.foreground << " on " << c.background;
  }
  screen.setColors(2, 5);
  // Changing the foreground alone keeps background 5. The getter returns 28 as it was set,
  // although the attribute splits it into the top bit and 12: 0x80 + 0x50 + 0x0C = 0xDC.
  screen.setForeground(28);
  EXPECT_EQ(screen.foreground(), 28);
  EXPECT_EQ(screen.background(), 5);
  EXPECT_EQ(screen.attribute(), 0xDC);
}

TEST_F(ScreenTest, ColoursAndPositionsOutOfRangeAreIllegalFunctionCalls) {
  struct Case {
    const char* name;
    void (*call)(Screen&);
  };
  const Case kCases[] = {
      {"foreground 32", [](Screen& s) { s.setColors(32, 0); }},
      {"foreground -1", [](Screen& s) { s.setColors(-1, 0); }},
      {"background 16", [](Screen& s) { s.setColors(7, 16); }},
      {"background -1", [](Screen& s) { s.setColors(7, -1); }},
      {"setForeground 32", [](Screen& s) { s.setForeground(32); }},
      {"setForeground -1", [](Screen& s) { s.setForeground(-1); }},
      {"row 0", [](Screen& s) { s.moveCursor(0, 1); }},
      {"row 26", [](Screen& s) { s.moveCursor(26, 1); }},
      {"column 0", [](Screen& s) { s.moveCursor(1, 0); }},
      {"column 81", [](Screen& s) { s.moveCursor(1, 81); }},
  };
  // Known colours and a known position, so each refused call can be shown to have changed nothing.
  // With foreground 7 and background 16, for example, the valid foreground must not be stored
  // before the background is refused.
  screen.setColors(3, 2);
  screen.moveCursor(4, 4);
  for (const Case& c : kCases) {
    EXPECT_EQ(failureOf([&] { c.call(screen); }), kIllegalFunctionCall) << c.name;
    EXPECT_EQ(screen.attribute(), 0x23) << c.name;
    expectCursor(4, 4);
  }
}

TEST_F(ScreenTest, CursorControlBytes) {
  struct Case {
    int row;
    int column;
    char byte;
    int endRow;
    int endColumn;
  };
  // Bytes 28 to 31 move right, left, up and down. Left and right cross row ends, except where that
  // would leave row 1 or rows 24 and 25: right from 24,80 stays put. Up and down stop at rows 1
  // and 24 and do nothing on row 25. The pending column counts as column 80, so left from it gives
  // 79. Byte 11 goes home, and 10 and 13 each end the line.
  constexpr Case kCases[] = {
      {5, 10, 28, 5, 11},   {5, 80, 28, 6, 1},  {5, 81, 28, 6, 1},   {24, 80, 28, 24, 80},
      {25, 80, 28, 25, 80}, {5, 10, 29, 5, 9},  {5, 1, 29, 4, 80},   {5, 81, 29, 5, 79},
      {1, 1, 29, 1, 1},     {25, 1, 29, 25, 1}, {2, 7, 30, 1, 7},    {1, 7, 30, 1, 7},
      {24, 7, 30, 23, 7},   {25, 7, 30, 25, 7}, {23, 7, 31, 24, 7},  {24, 7, 31, 24, 7},
      {25, 7, 31, 25, 7},   {12, 40, 11, 1, 1}, {12, 40, 13, 13, 1}, {12, 40, 10, 13, 1},
      {12, 40, 7, 12, 40},
  };
  for (const Case& c : kCases) {
    // The pending column is reached inside one item: the item rule would end the line before
    // a control byte written on its own.
    std::string text(1, c.byte);
    if (c.column == 81) {
      screen.moveCursor(c.row, 1);
      text.insert(0, 80, 'p');
    } else {
      screen.moveCursor(c.row, c.column);
    }
    screen.writeText(text);
    EXPECT_EQ(screen.cursorRow(), c.endRow) << int(c.byte) << " from " << c.row << "," << c.column;
    EXPECT_EQ(screen.cursorColumn(), c.endColumn)
        << int(c.byte) << " from " << c.row << "," << c.column;
  }
  // One row of the table holds byte 7, and no cursor movement rings, not even one that is stopped
  // at an edge.
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(screen.rowBytes(24), std::string(80, ' ')) << "cursor moves never scroll";
}

TEST_F(ScreenTest, AControlByteOnItsOwnInThePendingStateEndsTheLineFirst) {
  screen.moveCursor(5, 80);
  screen.writeText("p");
  // The line end goes to row 6, column 1, and the move left then comes back to row 5, column 80.
  // Inside one text the same byte gives column 79.
  screen.writeText("\x1d");
  expectCursor(5, 80);
}

TEST_F(ScreenTest, FormFeedClearsAndBellsDoNotPrint) {
  screen.writeText("abc");
  screen.writeText("\x0c");
  EXPECT_EQ(screen.rowBytes(1), std::string(80, ' '));
  expectCursor(1, 1);
  screen.writeText("\a");
  // A bell byte in a text and a direct beep reach the same handler and leave the cursor alone.
  screen.beep();
  EXPECT_EQ(bells, 2);
  expectCursor(1, 1);
}

TEST_F(ScreenTest, OtherLowBytesAreShownAsCharacters) {
  // The list leaves out 7, 9 to 13 and 28 to 31, which act instead of being shown. Each of these
  // 15 bytes, the zero byte included, is stored unchanged and takes one column, so the cursor ends
  // in column 16.
  const std::string bytes = {'\0', 1, 2, 3, 4, 5, 6, 8, 14, 15, 20, 26, 27, '\x7f', '\xff'};
  screen.writeText(bytes);
  EXPECT_EQ(screen.rowBytes(1).substr(0, bytes.size()), bytes);
  expectCursor(1, static_cast<int>(bytes.size()) + 1);
}

TEST_F(ScreenTest, TabsStopEveryEightColumnsAndAtThePendingColumn) {
  struct Case {
    int column;
    int endRow;
    int endColumn;
  };
  // The stops are columns 9, 17 and so on up to 73, then the pending column 81, which is why 73
  // and 80 both end there. From 81 the tab first starts a new row and then runs to column 9.
  constexpr Case kCases[] = {
      {1, 3, 9}, {8, 3, 9}, {9, 3, 17}, {70, 3, 73}, {73, 3, 81}, {80, 3, 81}, {81, 4, 9},
  };
  for (const Case& c : kCases) {
    screen.clearScreen();
    screen.moveCursor(3, 1);
    // Filling from column 1 reaches column 81 as well, since no text started there is moved to
    // another row.
    screen.writeText(std::string(static_cast<std::size_t>(c.column - 1), 'x'));
    // Black on 7 gives 0x70, which tells the blanks written by the tab from the cells around them.
    screen.setColors(0, 7);
    screen.writeText("\t");
    screen.setColors(7, 0);
    EXPECT_EQ(screen.cursorRow(), c.endRow) << "tab from " << c.column;
    EXPECT_EQ(screen.cursorColumn(), c.endColumn) << "tab from " << c.column;
    // From the pending column the tab's first blank is at the start of the next row.
    int blankColumn = c.column == 81 ? 1 : c.column;
    EXPECT_EQ(screen.cell(c.endRow, blankColumn), (Cell{32, 0x70})) << "tab from " << c.column;
  }
}

TEST_F(ScreenTest, ScrollingBlanksRow24InTheCurrentColours) {
  screen.setColors(1, 6);
  screen.moveCursor(24, 1);
  screen.lineEnd();
  // The new bottom row takes 1 on 6, 0x61, while the old one moves up to row 23 with the colours
  // it had.
  EXPECT_EQ(screen.cell(24, 80), (Cell{32, 0x61}));
  EXPECT_EQ(screen.cell(23, 80), (Cell{32, 0x07}));
}

TEST_F(ScreenTest, WritingKeepingColoursLeavesEachCellItsAttribute) {
  screen.setColors(2, 0);
  screen.moveCursor(5, 1);
  screen.writeText("....");
  screen.setColors(4, 1);
  screen.moveCursor(5, 3);
  // CR followed by LF counts as one line end, and a lone CR or LF as one each, so ab, cd and ef
  // land on rows 6, 7 and 8 and the cursor on row 9. Colour 4 on 1 is set but must not appear in
  // any of these cells.
  screen.writeKeepingColors("\r\nab\r\ncd\nef\r");
  EXPECT_EQ(screen.cell(6, 1), (Cell{'a', 0x07}));
  EXPECT_EQ(screen.cell(7, 1), (Cell{'c', 0x07}));
  EXPECT_EQ(screen.cell(8, 2), (Cell{'f', 0x07}));
  expectCursor(9, 1);

  screen.moveCursor(5, 1);
  // Here bell and tab are plain characters: nothing rings, and each takes one cell, so the star is
  // in column 3.
  screen.writeKeepingColors("\a\t*");
  EXPECT_EQ(bells, 0);
  EXPECT_EQ(screen.cell(5, 2), (Cell{'\t', 0x02}));
  EXPECT_EQ(screen.cell(5, 3), (Cell{'*', 0x02}));
}

TEST_F(ScreenTest, VersionRisesWithEveryChange) {
  std::uint64_t before = screen.version();
  screen.writeText("a");
  EXPECT_GT(screen.version(), before);
  before = screen.version();
  // A move that changes no cell still counts, because the cursor is part of what is shown.
  screen.moveCursor(2, 2);
  EXPECT_GT(screen.version(), before);
  before = screen.version();
  screen.writeText("\x1c");
  EXPECT_GT(screen.version(), before);
}

// Where the terminal shows the cursor: the model's cursor (the pending column on column 80), or
// the parked place until the screen next changes.
TEST_F(ScreenTest, AParkedCursorShowsUntilTheScreenChanges) {
  screen.moveCursor(3, 1);
  screen.writeText(std::string(80, 'x'));
  EXPECT_EQ(screen.shownCursorRow(), 3);
  // The model stands at column 81, which no terminal has, so the last real column is shown.
  EXPECT_EQ(screen.shownCursorColumn(), 80);
  std::uint64_t before = screen.version();
  screen.parkCursor(25, 1);
  EXPECT_GT(screen.version(), before) << "a back end shows the move";
  EXPECT_EQ(screen.shownCursorRow(), 25);
  EXPECT_EQ(screen.shownCursorColumn(), 1);
  EXPECT_EQ(screen.cursorColumn(), 81) << "the model's cursor stays where the next text goes";
  // The text goes to row 4, where the model's cursor leads, and not to the parked place; writing
  // it also ends the parking.
  screen.writeText("y");
  EXPECT_EQ(screen.shownCursorRow(), 4);
  EXPECT_EQ(screen.shownCursorColumn(), 2);
}

}  // namespace
}  // namespace coursh
