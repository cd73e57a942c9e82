// The bytes the terminal painter sends, on made-up terminal strings, where the bytes are the point:
// only what changed, one move per stretch and the shortest, colours set only where they change,
// blank tails cleared, rows scrolled into place. What the terminal then shows is judged on model
// terminals (painted_frames_test.cpp).
#include "services/terminal/terminal_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace coursh {
namespace {

// Strings that show in the output what they stand for.
TerminalStrings fakeStrings(bool clearsLineEnd) {
  TerminalStrings strings;
  strings.reset = "<R>";
  strings.clearScreen = "<C>";
  strings.clearToLineEnd = clearsLineEnd ? "<E>" : "";
  strings.bold = "<B>";
  strings.blink = "<K>";
  strings.reverse = "<V>";
  strings.foreground = [](int color) { return "<f" + std::to_string(color) + ">"; };
  strings.background = [](int color) { return "<b" + std::to_string(color) + ">"; };
  strings.moveTo = [](int row, int column) {
    return "<" + std::to_string(row) + "," + std::to_string(column) + ">";
  };
  strings.scrollRegion = [](int top, int bottom) {
    return "<S" + std::to_string(top) + "-" + std::to_string(bottom) + ">";
  };
  strings.scrollUp = "<U>";
  strings.scrollDown = "<D>";
  return strings;
}

std::array<Pen, 256> fakePens() {
  std::array<Pen, 256> pens{};
  for (int attribute = 0; attribute < 256; ++attribute) {
    Pen& pen = pens[static_cast<std::size_t>(attribute)];
    pen.foreground = attribute & 15;
    pen.background = (attribute >> 4) & 7;
    pen.blink = (attribute & 128) != 0;
  }
  return pens;
}

// ASCII as itself, every other byte a "?", byte 0 a blank.
const GlyphTable& fakeGlyphs() {
  static const std::string kAscii = [] {
    std::string ascii(256, '?');
    for (int byte = 32; byte < 127; ++byte)
      ascii[static_cast<std::size_t>(byte)] = static_cast<char>(byte);
    ascii[0] = ' ';
    return ascii;
  }();
  static const GlyphTable kGlyphs = [] {
    GlyphTable glyphs{};
    for (std::size_t byte = 0; byte < glyphs.size(); ++byte)
      glyphs[byte] = std::string_view(kAscii).substr(byte, 1);
    return glyphs;
  }();
  return kGlyphs;
}

ScreenCells blankCells(std::uint8_t attribute = 7) {
  ScreenCells cells{};
  for (Cell& cell : cells) cell = Cell{32, attribute};
  return cells;
}

// Writes `text` into `cells` from row and column (from 1) in `attribute`.
void put(ScreenCells& cells, int row, int column, const std::string& text,
         std::uint8_t attribute = 7) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1) + i] =
        Cell{static_cast<std::uint8_t>(text[i]), attribute};
  }
}

class TerminalPainterTest : public ::testing::Test {
 protected:
  TerminalPainter painter{fakeStrings(true), fakePens(), fakeGlyphs()};
  ScreenCells cells = blankCells();

  // The first frame, of blank cells, out of the way.
  void showBlank() { painter.frame(cells, 1, 1); }
};

TEST_F(TerminalPainterTest, FirstFrameClearsAndDrawsEveryRow) {
  put(cells, 1, 1, "Hi");
  std::string bytes = painter.frame(cells, 1, 3);
  EXPECT_EQ(bytes.substr(0, 6), "<R><C>");
  EXPECT_NE(bytes.find("<f7><b0>Hi<E>"), std::string::npos) << bytes;
  // Every row is drawn, the last with its blank tail cleared.
  EXPECT_NE(bytes.find("<24,0><E>"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "<0,2>");
  EXPECT_EQ(painter.frame(cells, 1, 3), "") << "nothing changed, nothing sent";
}

TEST_F(TerminalPainterTest, ChangedCellsOnlyWithOneMoveEach) {
  showBlank();
  put(cells, 3, 10, "abc");
  put(cells, 5, 1, "x");
  EXPECT_EQ(painter.frame(cells, 5, 2), "<2,9>abc<4,0>x");
  EXPECT_EQ(painter.shown()[2 * kScreenColumns + 9].byte, 'a');
}

TEST_F(TerminalPainterTest, ColoursChangeOnlyWhereTheAttributeDoes) {
  showBlank();
  put(cells, 1, 1, "ab", 0x1f);
  put(cells, 1, 3, "cd", 0x1e);
  put(cells, 1, 5, "ef", 0x9e);
  put(cells, 1, 7, "gh", 0x1e);
  // The blink can only be dropped by the reset, which takes the colours with it.
  EXPECT_EQ(painter.frame(cells, 1, 1), "<f15><b1>ab<f14>cd<K>ef<R><f14><b1>gh<0,0>");
}

TEST(TerminalPainter, BlankTailClearedOrWrittenOut) {
  struct Case {
    bool clearsLineEnd;
    std::string expected;
  };
  const Case kCases[] = {
      {true, "<1,2><E><1,0>"},
      {false, "<1,2>" + std::string(8, ' ') + "<1,0>"},
  };
  for (const Case& c : kCases) {
    TerminalPainter painter(fakeStrings(c.clearsLineEnd), fakePens(), fakeGlyphs());
    ScreenCells cells = blankCells();
    put(cells, 2, 1, "abcdefghij");
    painter.frame(cells, 2, 1);
    ScreenCells shorter = blankCells();
    put(shorter, 2, 1, "ab");
    EXPECT_EQ(painter.frame(shorter, 2, 1), c.expected)
        << "clears the line end: " << c.clearsLineEnd;
  }
}

TEST_F(TerminalPainterTest, ShortGapsWrittenLongGapsSteppedOver) {
  put(cells, 1, 1, std::string(80, '.'));
  showBlank();
  put(cells, 1, 1, "A");
  put(cells, 1, 8, "B");   // six unchanged cells between: written again
  put(cells, 1, 20, "C");  // eleven between: a move
  EXPECT_EQ(painter.frame(cells, 1, 1), "A......B<0,19>C<0,0>");
}

// Rows 1 to 24 moved by the screen (as under a box of jump words) are moved on the terminal,
// and only what the move did not bring into place is drawn. The scrolling region is set by the
// first scroll and kept: the next scroll sends none, and neither does anything until the
// terminal is released, when the region covers the terminal's rows again.
TEST_F(TerminalPainterTest, RowsThatMovedAreScrolledIntoPlace) {
  for (int row = 1; row <= kScrollingRows; ++row)
    put(cells, row, 1, std::string(40, static_cast<char>('a' + row)));
  put(cells, 25, 1, "status");
  showBlank();
  ScreenCells up = blankCells();
  for (int row = 1; row < kScrollingRows; ++row)
    put(up, row, 1, std::string(40, static_cast<char>('a' + row + 1)));
  put(up, 25, 1, "status");
  // The row the terminal blanked is blank in the pen's background (the terminal erases so, the
  // strings clearing the line end say), as the screen has it: nothing else is drawn.
  EXPECT_EQ(painter.frame(up, 1, 1), "<S0-23><23,0><U><0,0>");

  std::string back = painter.frame(cells, 1, 1);
  EXPECT_EQ(back.substr(0, 3), "<D>") << back;
  EXPECT_NE(back.find(std::string(40, 'b')), std::string::npos) << back;
  EXPECT_EQ(back.find(std::string(40, 'c')), std::string::npos) << "row 2 came back by the scroll";

  painter.setTerminalRows(40);
  EXPECT_EQ(painter.release(), "<R><S0-39>");
  EXPECT_EQ(painter.release(), "<R>") << "the region is already whole";
}

// While the region is set, a line feed on its last row would scroll it: the move to row 25 is
// made by row and column. After a forget (a resize, which may or may not reset the region) the
// next scroll sets it again.
TEST(TerminalPainter, NoLineFeedLeavesTheScrollingRegion) {
  TerminalStrings strings = fakeStrings(true);
  strings.carriageReturn = "\r";
  strings.lineFeed = "\n";
  TerminalPainter painter(std::move(strings), fakePens(), fakeGlyphs());
  ScreenCells cells = blankCells();
  for (int row = 1; row <= kScrollingRows; ++row)
    put(cells, row, 1, std::string(60, static_cast<char>('a' + row)));
  painter.frame(cells, 24, 1);
  EXPECT_EQ(painter.frame(cells, 25, 1), "\n") << "no region yet: a line feed";

  ScreenCells up = blankCells();
  for (int row = 1; row < kScrollingRows; ++row)
    put(up, row, 1, std::string(60, static_cast<char>('a' + row + 1)));
  put(up, 24, 1, "new");
  EXPECT_EQ(painter.frame(up, 25, 1), "<S0-23><23,0><U>new<24,0>");

  painter.forget();
  painter.frame(cells, 1, 1);
  EXPECT_EQ(painter.frame(up, 25, 1).substr(0, 7), "<S0-23>");
}

// A terminal whose automatic margin would scroll after the last cell of the screen is never
// written there; a blank tail cleared to the line end still reaches it.
TEST(TerminalPainter, TheLastCellIsLeftWhereItWouldScroll) {
  TerminalStrings strings = fakeStrings(false);
  strings.lastColumnKeepsRow = false;
  TerminalPainter painter(std::move(strings), fakePens(), fakeGlyphs());
  ScreenCells cells = blankCells();
  put(cells, 25, 1, std::string(80, 'x'));
  std::string bytes = painter.frame(cells, 1, 1);
  EXPECT_NE(bytes.find("<24,0>" + std::string(79, 'x') + "<0,0>"), std::string::npos) << bytes;
  EXPECT_EQ(painter.frame(cells, 1, 1), "") << "the cell left out is not tried again and again";
}

// Each stretch is reached the shortest way: line feeds after a carriage return to the start of a
// row a little lower, a move right over a long gap, the row and column elsewhere.
TEST(TerminalPainter, TheShortestMoveToEachStretch) {
  TerminalStrings strings = fakeStrings(true);
  strings.carriageReturn = "\r";
  strings.lineFeed = "\n";
  strings.right = [](int columns) { return "<+" + std::to_string(columns) + ">"; };
  TerminalPainter painter(std::move(strings), fakePens(), fakeGlyphs());
  ScreenCells cells = blankCells();
  painter.frame(cells, 1, 1);
  put(cells, 3, 1, "abc");
  put(cells, 4, 1, "def");
  put(cells, 4, 40, "ghi");
  put(cells, 10, 5, "jkl");
  put(cells, 10, 7, "Z");
  EXPECT_EQ(painter.frame(cells, 10, 9), "\n\nabc\r\ndef<+36>ghi<9,4>jkZ<+1>");
}

// A text read line by line: the region of the rows that move is set by the first line and kept
// for the next; the cursor goes up to it from row 25, and the row the scroll brings in is written
// where the scroll left the cursor.
TEST(TerminalPainter, ALineScrollKeepsItsRegionAndMovesUpToIt) {
  TerminalStrings strings = fakeStrings(true);
  strings.carriageReturn = "\r";
  strings.lineFeed = "\n";
  strings.up = [](int rows) { return "<^" + std::to_string(rows) + ">"; };
  TerminalPainter painter(std::move(strings), fakePens(), fakeGlyphs());
  auto page = [](int first) {
    ScreenCells cells = blankCells();
    for (int row = 1; row <= 20; ++row) put(cells, row, 1, "line " + std::to_string(first + row));
    put(cells, 25, 1, "status");
    return cells;
  };
  painter.frame(page(0), 25, 1);
  EXPECT_EQ(painter.frame(page(1), 25, 1), "<S0-19><19,0><U>line 21<24,0>");
  EXPECT_EQ(painter.frame(page(2), 25, 1), "<^5><U>line 22<24,0>");
}

// The notice of a terminal too small is cleared and written whole, whatever the terminal showed,
// each line placed by its row; the frame after it draws everything again.
TEST_F(TerminalPainterTest, TheNoticeClearsAndLeavesNothingKnown) {
  showBlank();
  EXPECT_EQ(painter.notice({"Please make it", "larger"}), "<R><C>Please make it<1,0>larger");
  std::string bytes = painter.frame(cells, 1, 1);
  EXPECT_EQ(bytes.substr(0, 6), "<R><C>") << bytes;
}

}  // namespace
}  // namespace coursh
