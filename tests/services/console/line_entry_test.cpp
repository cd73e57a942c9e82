// Typed-line entry on the headless console: the editing keys, the modes, the 255-byte limit,
// and how the line is shown, wraps and scrolls by the console's rules.
#include "services/console/line_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "services/base/program_end.h"
#include "services/console/console.h"
#include "services/console/headless_backend.h"
#include "services/console/key_tokens.h"
#include "services/console/screen_dump.h"

namespace coursh {
namespace {

// Notes each change of typed-line entry that the console tells it of.
class EntryNotingBackend : public HeadlessBackend {
 public:
  // Appending keeps the order as well as the number of calls, so "+-" means switched on once and
  // then off once.
  void setTypedLineEntry(bool on) override { changes += on ? "+" : "-"; }
  std::string changes;
};

class LineEntryTest : public ::testing::Test {
 protected:
  LineEntryTest() : console(backend) {}

  // Queues the keys of a script and runs one entry on them with no prompt. The script has to
  // finish the entry, normally with Enter; otherwise the keys run out and ProgramEnd is thrown. A
  // mistyped token fails the test through the error check.
  std::string enter(std::string_view tokens) {
    KeyScript script = parseKeyScript(tokens);
    EXPECT_EQ(script.error, "");
    backend.addKeys(script.keys);
    return readTypedLine(console, "");
  }
  void expectCursor(int row, int column) const {
    EXPECT_EQ(console.screen().cursorRow(), row);
    EXPECT_EQ(console.screen().cursorColumn(), column);
  }
  std::string row(int number) const { return screenRowText(console.screen(), number); }

  // Declared before the console because members are initialised in this order and the console is
  // constructed with the back end.
  EntryNotingBackend backend;
  Console console;
};

// The back end knows when a line is typed (Ctrl-Z is a character there, a paste is typed), until
// the entry ends, by Enter or by a break.
TEST_F(LineEntryTest, TheBackEndIsToldOfTheEntryWhateverWayItEnds) {
  enter("a,Enter");
  EXPECT_EQ(backend.changes, "+-");
  // The entry leaves by an exception here, and the back end must still hear that it is over.
  EXPECT_THROW(enter("b,Ctrl-C"), FatalError);
  EXPECT_EQ(backend.changes, "+-+-");
}

TEST_F(LineEntryTest, EditingKeys) {
  struct Case {
    const char* keys;
    std::string line;
  };
  // Typing overwrites until Ins is pressed: abc, Home, x gives xbc, and with Ins before the x it
  // gives xabc. Backspace at the start of the line deletes the byte at the point, and Right past
  // the end adds a blank. Tab in overwrite mode blanks the bytes up to the next stop, so
  // abcdefghij keeps only ij after eight blanks; in insert mode it pushes them along.
  const Case kCases[] = {
      {"Enter", ""},
      {"text:hello,Enter", "hello"},
      {"text:abc,Esc,Enter", ""},
      {"text:abc,Ctrl-U,x,Enter", "x"},
      {"text:abc,Home,x,Enter", "xbc"},
      {"text:abc,Home,Ins,x,Enter", "xabc"},
      {"text:abc,Ctrl-K,Ctrl-R,x,Enter", "xabc"},
      {"text:abc,Left,Left,Enter", "abc"},
      {"text:abc,Backspace,Enter", "ab"},
      {"text:abc,Left,Backspace,Enter", "ac"},
      {"text:abc,Home,Backspace,Enter", "bc"},
      {"Backspace,Enter", ""},
      {"text:abc,Home,Del,Enter", "bc"},
      {"text:abc,Del,Enter", "abc"},
      {"text:abcdef,Left*3,Ctrl-End,Enter", "abc"},
      {"text:abcdef,Left*3,Ctrl-E,Enter", "abc"},
      {"text:abc,Left*2,End,x,Enter", "abcx"},
      {"text:abc,Home,Ctrl-N,x,Enter", "abcx"},
      {"text:ab,Right,Right,c,Enter", "ab  c"},
      {"text:ab,Home,Right,x,Enter", "ax"},
      {"text:ab,Home,text:\x1c,x,Enter", "ax"},  // Ctrl-\ is Right
      {"text:ab,text:\x1d,x,Enter", "ax"},       // Ctrl-] is Left
      {"text:ab,text:\x1e\x1f,c,Enter", "abc"},  // Ctrl-^ and Ctrl-_ ring
      {"Ctrl-A,Ctrl-D,Ctrl-O,Ctrl-P,Ctrl-Q,Ctrl-S,Ctrl-V,Ctrl-Z,Enter",
       "\x01\x04\x0f\x10\x11\x13\x16\x1a"},
      {"Tab,x,Enter", "        x"},
      {"text:ab,Tab,x,Enter", "ab      x"},
      {"text:12345678,Tab,x,Enter", "12345678        x"},
      {"text:abcdefghij,Home,Tab,Enter", "        ij"},
      {"text:abcdefghij,Home,Ins,Tab,Enter", "        abcdefghij"},
      // Left, Right, the word moves, Home, End, Ctrl-End, Esc and Ctrl-J end insert mode ...
      {"text:abc,Home,Ins,x,Left,y,Enter", "yabc"},
      {"text:abc,Home,Ins,x,Ctrl-J,y,Enter", "xybc"},
      {"text:abc,Home,Ins,Esc,x,y,Enter", "xy"},
      {"text:abc,Home,Ins,End,Left*3,y,Enter", "ybc"},
      // ... Backspace, Del, Tab and Ins itself do not.
      {"text:abc,Home,Ins,x,Del,y,Enter", "xybc"},
      {"text:abc,Home,Right,Ins,Backspace,y,Enter", "ybc"},
      {"text:abc,Home,Ins,Ins,x,Enter", "xbc"},
      // Keys that only ring the bell, and keys that are ignored.
      {"text:ab,Up,Down,Ctrl-Home,Ctrl-PgDn,Ctrl-G,Ctrl-L,Alt-X,Shift-F11,Ctrl-F12,c,Enter", "abc"},
      {"text:ab,F1,F8,F12,Shift-F1,Alt-F10,PgUp,PgDn,Alt-1,Ctrl-PgUp,Ctrl-T,c,Enter", "abc"},
  };
  for (const Case& c : kCases) {
    // Starts each case at row 1, column 1, wherever the case before left the cursor.
    console.clearScreen();
    EXPECT_EQ(enter(c.keys), c.line) << c.keys;
    // A key left in the queue would be read by the next case and spoil its result.
    EXPECT_EQ(backend.keysLeft(), 0u) << c.keys;
  }
}

TEST_F(LineEntryTest, WordMovesStopAtTheStartsOfRunsOfLettersAndDigits) {
  struct Case {
    const char* keys;
    std::string line;
  };
  // The typed underscore overwrites the byte at the point and so marks where the move stopped. In
  // "one two..3x" the runs start at o, t and 3, as letters and digits form one run. Moves beyond
  // the first run stay at its start, and a move right from the last run goes to the end of the
  // line, where the underscore is appended.
  const Case kCases[] = {
      {"text:one two..3x,Ctrl-Left,_,Enter", "one two.._x"},
      {"text:one two..3x,Ctrl-Left*2,_,Enter", "one _wo..3x"},
      {"text:one two..3x,Ctrl-B*9,_,Enter", "_ne two..3x"},
      {"text:one two..3x,Home,Ctrl-Right,_,Enter", "one _wo..3x"},
      {"text:one two..3x,Home,Ctrl-F*2,_,Enter", "one two.._x"},
      {"text:one two..3x,Home,Ctrl-Right*3,_,Enter", "one two..3x_"},
      {"text:  ab,Home,Ctrl-Right,_,Enter", "  _b"},
  };
  for (const Case& c : kCases) EXPECT_EQ(enter(c.keys), c.line) << c.keys;
}

TEST_F(LineEntryTest, The256thByteIsRefusedWithABell) {
  EXPECT_EQ(enter("x*256,Enter"), std::string(255, 'x'));
  EXPECT_EQ(backend.bells(), 1);
  EXPECT_EQ(enter("x*255,Home,Ins,y,Right,Right,Enter"), std::string(255, 'x'));
  EXPECT_EQ(backend.bells(), 2);
  // From 250 bytes the next tab stop is six blanks away. Five bring the line to 255 and stay, and
  // the sixth is refused with a single bell.
  EXPECT_EQ(enter("x*250,Tab,Enter"), std::string(250, 'x') + std::string(5, ' '));
  EXPECT_EQ(backend.bells(), 3);
  EXPECT_EQ(enter("x*255,Home,y,Enter"), "y" + std::string(254, 'x')) << "overwriting fits";
  EXPECT_EQ(backend.bells(), 3);
}

TEST_F(LineEntryTest, BellKeysRingAndIgnoredKeysDoNot) {
  // These ten keys ring once each. The bell count is never reset, so finding it still at 10 after
  // the second script shows that none of those keys rang.
  enter("Up,Down,Ctrl-Home,Ctrl-PgDn,Ctrl-G,Ctrl-L,Alt-X,Alt-Q,Shift-F11,Alt-F12,Enter");
  EXPECT_EQ(backend.bells(), 10);
  enter("F1,F10,F11,F12,Shift-F1,Ctrl-F5,Alt-F10,PgUp,PgDn,Alt-1,Ctrl-PgUp,Ctrl-T,Shift-Tab,Enter");
  EXPECT_EQ(backend.bells(), 10);
}

TEST_F(LineEntryTest, EnterInTheMiddleReturnsTheWholeLineAndEndsTheLineFromThePoint) {
  console.moveCursor(5, 1);
  // The 90 bytes fill row 5 and put ten on row 6. Enter is pressed on row 5, so the cursor goes to
  // the start of row 6, on top of the line's own tail, which stays visible.
  EXPECT_EQ(enter("text:0123456789,x*80,Home,Right*3,Enter"), "0123456789" + std::string(80, 'x'));
  expectCursor(6, 1);
  EXPECT_EQ(row(5), "0123456789" + std::string(70, 'x'));
  EXPECT_EQ(row(6), std::string(10, 'x'));
}

TEST_F(LineEntryTest, TheLineIsShownFromTheCursorAndShrinksOnTheScreen) {
  console.moveCursor(3, 20);
  console.writeText("..........");
  console.moveCursor(3, 20);
  // The line goes from abcdef to cdef, cde and then cdex. The two columns it no longer needs are
  // blanked, and the last four dots, which it never reached, stay.
  EXPECT_EQ(enter("text:abcdef,Home,Del,Del,End,Backspace,x,Enter"), "cdex");
  EXPECT_EQ(row(3), std::string(19, ' ') + "cdex  ....");
  expectCursor(4, 1);
}

TEST_F(LineEntryTest, EachEntryStartsEmptyInOverwriteMode) {
  EXPECT_EQ(enter("text:ab,Home,Ins,Enter"), "ab");
  // Insert mode left over from the first entry would give xcd here.
  EXPECT_EQ(enter("text:cd,Home,x,Enter"), "xd");
}

TEST_F(LineEntryTest, APromptIsWrittenFirst) {
  backend.addKeys(parseKeyScript("a,Enter").keys);
  // The prompt is shown on the screen but is not part of the returned line.
  EXPECT_EQ(readTypedLine(console, "Name: "), "a");
  EXPECT_EQ(row(1), "Name: a");
}

TEST_F(LineEntryTest, CtrlCIsTheBreak) {
  try {
    enter("text:ab,Ctrl-C,Enter");
    FAIL() << "no break";
  } catch (const FatalError& error) {
    // A break arrives as a FatalError with no message, so the flag is what tells it from a real
    // failure.
    EXPECT_TRUE(error.isBreak);
    EXPECT_EQ(error.message, "");
  }
}

TEST_F(LineEntryTest, RunningOutOfKeysEndsTheProgram) {
  // Without Enter the entry waits for another key, and waiting on an empty queue ends the program.
  EXPECT_THROW(enter("text:ab"), ProgramEnd);
}

TEST_F(LineEntryTest, ALineThatFillsRow80EndsPendingAndGoesDownOnce) {
  console.moveCursor(5, 1);
  // Eighty bytes fill row 5 and leave the cursor pending after column 80; Left and Right must lead
  // back to that same state. Enter then goes to row 6, not first to row 6 for the wrap and on to
  // row 7.
  backend.addKeys(parseKeyScript("x*80,Left,Right").keys);
  backend.addKeys({kEnterKey});
  EXPECT_EQ(readTypedLine(console, ""), std::string(80, 'x'));
  expectCursor(6, 1);
  EXPECT_EQ(row(6), "");
}

TEST_F(LineEntryTest, ALongLineOnRow24ScrollsAndStaysEditable) {
  console.moveCursor(1, 1);
  console.writeText("top");
  console.moveCursor(25, 1);
  console.writeText("status");
  console.moveCursor(24, 1);
  // Byte 81 scrolls the rows, so the line now starts on row 23, and Home has to follow it there
  // for the X to land on its first byte. Thirty backspaces leave 70 of the 100 bytes, which all
  // fit on row 23.
  EXPECT_EQ(enter("y*100,Home,X,End,Backspace*30,Enter"), "X" + std::string(69, 'y'));
  // Typing scrolled once; the line end from row 23, where the shortened line ends, does not.
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(23), "X" + std::string(69, 'y'));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "status");
  expectCursor(24, 1);
}

TEST_F(LineEntryTest, EnterOnRow24Scrolls) {
  console.moveCursor(24, 1);
  console.writeText("old");
  console.moveCursor(24, 1);
  // The scroll carries the typed line up to row 23 and leaves row 24 blank for the cursor.
  EXPECT_EQ(enter("text:new,Enter"), "new");
  EXPECT_EQ(row(23), "new");
  EXPECT_EQ(row(24), "");
  expectCursor(24, 1);
}

TEST_F(LineEntryTest, ALineTypedOnRow25ContinuesOnRow24) {
  console.moveCursor(25, 71);
  // Ten of the 16 bytes fit in columns 71 to 80 and the rest go to row 24. After the inserts, Left
  // and Del remove the fifth x, and Ctrl-End cuts everything after the fourth, so the tail on row
  // 24 must be erased as well.
  EXPECT_EQ(enter("text:0123456789abcdef,Home,Ins,x*5,Left,Del,Ctrl-End,Enter"), "xxxx");
  EXPECT_EQ(row(25), std::string(70, ' ') + "xxxx");
  EXPECT_EQ(screenText(console.screen()), std::string(24, '\n') + row(25) + "\n");
}

TEST_F(LineEntryTest, AnEntryThatBeginsPendingStartsOnTheNextRow) {
  console.moveCursor(5, 80);
  console.writeText("z");
  // Esc has to return to where the text really began, row 6, and not to the pending column of row
  // 5.
  EXPECT_EQ(enter("text:ab,Esc,c,Enter"), "c");
  EXPECT_EQ(row(6), "c");
  expectCursor(7, 1);
}

}  // namespace
}  // namespace coursh
