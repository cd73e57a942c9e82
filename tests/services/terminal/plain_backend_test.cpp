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
  // The ASCII stand-ins, with the glyph of a UTF-8 locale for ESC.
  static const GlyphTable& glyphs() {
    static const GlyphTable table = [] {
      GlyphTable made = glyphTable(false);
      made[27] = "\u2190";
      return made;
    }();
    return table;
  }
  // TEXT written from ROW, COLUMN.
  void writeAt(int row, int column, const std::string& text) {
    screen.moveCursor(row, column);
    screen.writeText(text);
  }
  Screen screen;
  PlainTranscript transcript{glyphs()};
};

TEST_F(PlainTranscriptTest, WritesTheRowsThatChangedAsPlainLines) {
  screen.setColors(14, 1);
  writeAt(2, 3, "A MENU   ");
  writeAt(25, 1, "a\x1b[2Jb");
  EXPECT_EQ(transcript.changedRows(screen), "  A MENU\na\u2190[2Jb\n");
  EXPECT_EQ(transcript.changedRows(screen), "");

  // A change of colour alone is nothing to read; a changed row is read whole.
  screen.setColors(7, 0);
  writeAt(2, 1, "X");
  writeAt(10, 1, "    ");
  EXPECT_EQ(transcript.changedRows(screen), "X A MENU\n");

  transcript.forget();
  EXPECT_EQ(transcript.changedRows(screen), "X A MENU\na\u2190[2Jb\n");
}

TEST_F(PlainTranscriptTest, AScrolledScreenGivesOnlyItsNewRows) {
  for (int row = 1; row <= 24; ++row) {
    writeAt(row, 1, "line " + std::to_string(row));
  }
  writeAt(25, 1, "status");
  transcript.changedRows(screen);

  // One row up, a box drawn over two rows, and a new last row.
  screen.moveCursor(24, 1);
  screen.writeLine("");
  writeAt(24, 1, "line 25");
  writeAt(5, 10, "[BOX]");
  writeAt(6, 10, "[BOX]");
  EXPECT_EQ(transcript.changedRows(screen), "line 6   [BOX]\nline 7   [BOX]\nline 25\n");
  EXPECT_EQ(transcript.changedRows(screen), "");

  // Three rows up at once; the rows that left the top are never read again.
  for (int i = 0; i < 3; ++i) {
    screen.moveCursor(24, 1);
    screen.writeLine("");
  }
  EXPECT_EQ(transcript.changedRows(screen), "");
  writeAt(24, 1, "new");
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
