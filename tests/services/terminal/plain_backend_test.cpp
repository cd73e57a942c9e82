// The plain back end's transcript: the rows that changed as plain lines, top to bottom, their
// glyphs in UTF-8, trailing blanks cut and blank rows left out; nothing for a screen that did not
// change, and every row again once forgotten; a screen scrolled up gives only the rows that are
// new.
#include "services/terminal/plain_backend.h"

#include <gtest/gtest.h>

#include <string>

#include "services/terminal/terminal_glyphs.h"

namespace coursh {
namespace {

class PlainTranscriptTest : public ::testing::Test {
 protected:
  // The glyphs of a UTF-8 locale, whatever the locale of the test.
  static GlyphTable glyphs() {
    GlyphTable table = makeGlyphTable(false);
    table.text[27] = "\u2190";
    return table;
  }
  Screen screen;
  PlainTranscript transcript{glyphs().text};
};

TEST_F(PlainTranscriptTest, WritesTheRowsThatChangedAsPlainLines) {
  screen.setColors(14, 1);
  screen.moveCursor(2, 3);
  screen.writeText("A MENU   ");
  screen.moveCursor(25, 1);
  screen.writeText("a\x1b[2Jb");
  EXPECT_EQ(transcript.changedRows(screen), "  A MENU\na\u2190[2Jb\n");
  EXPECT_EQ(transcript.changedRows(screen), "");

  // A change of colour alone is nothing to read; a changed row is read whole.
  screen.setColors(7, 0);
  screen.moveCursor(2, 1);
  screen.writeText("X");
  screen.moveCursor(10, 1);
  screen.writeText("    ");
  EXPECT_EQ(transcript.changedRows(screen), "X A MENU\n");

  transcript.forget();
  EXPECT_EQ(transcript.changedRows(screen), "X A MENU\na\u2190[2Jb\n");
}

TEST_F(PlainTranscriptTest, AScrolledScreenGivesOnlyItsNewRows) {
  for (int row = 1; row <= 24; ++row) {
    screen.moveCursor(row, 1);
    screen.writeText("line " + std::to_string(row));
  }
  screen.moveCursor(25, 1);
  screen.writeText("status");
  transcript.changedRows(screen);

  // One row up, a box drawn over two rows, and a new last row.
  screen.moveCursor(24, 1);
  screen.writeLine("");
  screen.moveCursor(24, 1);
  screen.writeText("line 25");
  screen.moveCursor(5, 10);
  screen.writeText("[BOX]");
  screen.moveCursor(6, 10);
  screen.writeText("[BOX]");
  EXPECT_EQ(transcript.changedRows(screen), "line 6   [BOX]\nline 7   [BOX]\nline 25\n");
  EXPECT_EQ(transcript.changedRows(screen), "");

  // Three rows up at once; the rows that left the top are never read again.
  for (int i = 0; i < 3; ++i) {
    screen.moveCursor(24, 1);
    screen.writeLine("");
  }
  EXPECT_EQ(transcript.changedRows(screen), "");
  screen.moveCursor(24, 1);
  screen.writeText("new");
  EXPECT_EQ(transcript.changedRows(screen), "new\n");
}

TEST_F(PlainTranscriptTest, NoEscapeByteEverLeaves) {
  for (int byte = 0; byte < 256; ++byte) {
    screen.moveCursor(1 + byte / 80, 1 + byte % 80);
    screen.writeKeepingColors(std::string(1, static_cast<char>(byte)));
  }
  EXPECT_EQ(transcript.changedRows(screen).find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace coursh
