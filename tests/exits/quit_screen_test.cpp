// The quit confirmation: its rows, the keys that end and those that return, F8, and the ending:
// the final dump, the start location, closed files and a blank grey screen.
#include "exits/quit_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "logs/trail.h"
#include "program/change_location.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// One quit screen on a program of its own, fed from a key script. The logs are opened before the
// screen runs, so tests can compare what it adds to them.
struct Quit {
  explicit Quit(const std::string& keyScript) : test(keys(keyScript)) { openLogs(test); }
  // True when the program ended.
  bool run(int* status = nullptr) { return test.runUntilEnd(runQuitScreen, status); }

  TestProgram test;
};

TEST(QuitScreenTest, ScreenLineForLine) {
  Quit quit("");
  quit.test.program.state.colors.quitForeground = 14;
  quit.run();
  // All 25 rows are compared, and those without a text must be empty, so a stray line anywhere
  // fails.
  for (int row = 1; row <= 25; ++row) {
    std::string expected;
    if (row == 7 || row == 17) expected = std::string(29, ' ') + "********CAUTION********";
    if (row == 10) expected = std::string(21, ' ') + "YOU HAVE SELECTED 'QUIT THIS PROGRAM'";
    if (row == 12) expected = std::string(28, ' ') + "PRESS 'Y' OR 'y' TO QUIT";
    if (row == 14) expected = std::string(19, ' ') + "OR ANY OTHER KEY TO RETURN TO THE PROGRAM";
    EXPECT_EQ(quit.test.row(row), expected) << "row " << row;
  }
  const Screen& screen = quit.test.console.screen();
  // The position where the program would write next is separate from the cursor the user sees, so
  // both are checked.
  EXPECT_EQ(screen.cursorRow(), 20);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // The terminal's cursor waits where the prompt begins.
  EXPECT_EQ(screen.shownCursorRow(), 12);
  // The prompt follows 28 blanks, so it begins in column 29.
  EXPECT_EQ(screen.shownCursorColumn(), 29);
  // Column 30 of row 7 holds the first asterisk, after 29 blanks; foreground 14 on black is 0x0E.
  EXPECT_EQ(screen.cell(7, 30).attribute, 0x0E);
}

TEST(QuitScreenTest, AnyOtherKeyReturnsToACleanScreen) {
  // Function keys count as any other key here, F10 and F1 included. Each key gets a fresh program,
  // so no screen or log carries over to the next.
  for (const char* key : {"N", "n", "Enter", "Esc", "F10", "F1", "Right"}) {
    SCOPED_TRACE(key);
    Quit quit(key);
    EXPECT_FALSE(quit.run());
    EXPECT_EQ(quit.test.screen().find_first_not_of(" \n"), std::string::npos);
    // A return clears in 0x0E, while the ending clears to grey 0x07, so the attribute tells the
    // two blank screens apart.
    EXPECT_EQ(quit.test.console.screen().cell(1, 1).attribute, 0x0E);
    EXPECT_EQ(logBytes(quit.test, "USER.DAT"), "");
  }
}

TEST(QuitScreenTest, YesEndsWithTheFinalDumpOnAGreyScreen) {
  for (const char* key : {"Y", "y"}) {
    SCOPED_TRACE(key);
    Quit quit(key);
    ProgramState& state = quit.test.program.state;
    for (const Action& action : {Action{"menu", "main.mnu", ""}, Action{"text", "a.txt", "a.jmp"},
                                 Action{"qamc", "q.qam", "x"}}) {
      recordTrail(quit.test.program, action);
    }
    // The clock moves on five minutes only after the entries are recorded, so the time of the
    // ending can be told from theirs in the dump.
    quit.test.clock.set(ClockReading{1994, 2, 1, 13, 50, 0, 0});
    int status = -1;
    EXPECT_TRUE(quit.run(&status));
    // The rule is as wide as four columns of 14 characters: date, time, kind and file. The extra
    // item runs on past it.
    EXPECT_EQ(status, 0);
    // Each trail entry under a rule.
    const std::string rule = std::string(56, '-') + "\r\n";
    std::string dump = "/begin dump/\r\n";
    // Three actions give four entries: the last one, q.qam, is written again at 13:50, the time of
    // the end. An empty extra item still leaves the padding after main.mnu.
    for (const char* entry : {"02-01-1994    13:45:00      menu          main.mnu      \r\n",
                              "02-01-1994    13:45:00      text          a.txt         a.jmp\r\n",
                              "02-01-1994    13:45:00      qamc          q.qam         x\r\n",
                              "02-01-1994    13:50:00      qamc          q.qam         x\r\n"}) {
      dump += rule;
      dump += entry;
    }
    dump += "/end dump/\r\n";
    EXPECT_EQ(quit.test.readFile("USER.DAT"), dump);
    EXPECT_FALSE(quit.test.files.isOpen(kActivityLogChannel));
    EXPECT_FALSE(quit.test.files.isOpen(kNotesLogChannel));
    // The current action becomes "quit", yet the closing entry of the dump above still names
    // q.qam.
    EXPECT_EQ(state.currentAction.file, "quit");
    EXPECT_EQ(quit.test.screen().find_first_not_of(" \n"), std::string::npos);
    const Screen& screen = quit.test.console.screen();
    // Opposite corners of the 80 by 25 screen are checked, so a clear that stops short of the end
    // is noticed.
    EXPECT_EQ(screen.cell(1, 1).attribute, 0x07);
    EXPECT_EQ(screen.cell(25, 80).attribute, 0x07);
  }
}

TEST(QuitScreenTest, YesReturnsToTheStartLocation) {
  Quit quit("y");
  // The location has to be saved before the directory changes below, or the ending would have
  // lessons to return to.
  saveStartLocation(quit.test.program);
  std::filesystem::create_directory("lessons");
  std::filesystem::current_path("lessons");
  EXPECT_TRUE(quit.run());
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), quit.test.directory()));
}

TEST(QuitScreenTest, NotesKeyTakesCommentsAndAsksAgain) {
  // The first Enter ends the typed line and the other ten leave blank ones, eleven lines in all
  // under the heading. The n then answers the prompt, which has to be asked again for it to be
  // read.
  Quit quit("F8,text:why leave,Enter*11,n");
  EXPECT_FALSE(quit.run());
  std::string expected = "QUIT SCREEN\r\nwhy leave\r\n";
  for (int i = 0; i < 10; ++i) expected += "\r\n";
  EXPECT_EQ(logBytes(quit.test, "U-NOTES.DAT"), expected);
  EXPECT_EQ(quit.test.backend.keysLeft(), 0u);
}

// With the notes log off, F8 is just another key that returns. The y is left unread, which shows
// that the prompt was not asked a second time.
TEST(QuitScreenTest, NotesKeyWithTheNotesLogOffReturns) {
  Quit quit("F8,y");
  quit.test.program.state.notesLogOn = false;
  EXPECT_FALSE(quit.run());
  EXPECT_EQ(quit.test.backend.keysLeft(), 1u);
  EXPECT_EQ(logBytes(quit.test, "U-NOTES.DAT"), "");
}

}  // namespace
}  // namespace coursh::testing
