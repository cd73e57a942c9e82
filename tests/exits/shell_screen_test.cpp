// The command-interpreter screen: its rows, "y" and "Y" for a visit between its two log lines,
// every other key back without clearing, and F8.
#include "exits/shell_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// Both stamps carry the same time, so the comparison holds only while the test clock stands still
// during a visit.
constexpr std::string_view kVisitLines =
    "SHELLOUT AT 02-01-1994      13:45:00\r\n"
    "SHELLOUT RETURN AT 02-01-1994             13:45:00\r\n";

struct Shell {
  // The logs are opened here, before a test body runs, so a test can still switch a log off in the
  // program state between construction and run().
  explicit Shell(const std::string& keyScript) : test(keys(keyScript)) { openLogs(test); }
  // runUntilEnd gives true when the keys run out inside the screen, so the negation makes true
  // mean that the screen returned by itself.
  bool run() { return !test.runUntilEnd(runShellScreen); }

  TestProgram test;
};

TEST(ShellScreenTest, ScreenRows) {
  Shell shell("");
  // With no keys the screen stops at its prompt, so the result is ignored and the rows are checked
  // as drawn.
  shell.run();
  EXPECT_EQ(shell.test.row(1), "YOU HAVE SELECTED 'SHELL TO DOS'");
  EXPECT_EQ(shell.test.row(2), "");
  EXPECT_EQ(shell.test.row(3), "WHEN YOU WISH TO RETURN TO THIS PROGRAM TYPE 'EXIT' FROM DOS");
  EXPECT_EQ(shell.test.row(4), "");
  EXPECT_EQ(shell.test.row(5), "PRESS 'y' TO CONTINUE OR ANY OTHER KEY TO RETURN.");
  EXPECT_EQ(shell.test.row(6), "");
  EXPECT_EQ(shell.test.console.screen().cursorRow(), 6);
  EXPECT_EQ(shell.test.console.screen().shownCursorRow(), 5);
  EXPECT_EQ(shell.test.console.screen().shownCursorColumn(), 1);
  EXPECT_EQ(shell.test.console.screen().cell(1, 1).attribute, 0x07);
}

TEST(ShellScreenTest, VisitOrReturn) {
  struct Case {
    const char* key;
    bool visit;
  };
  const Case kCases[] = {{"y", true}, {"Y", true}, {"n", false}, {"Esc", false}, {"F9", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    // A new Shell for each key keeps the commands and log bytes of one case out of the next.
    Shell shell(c.key);
    EXPECT_TRUE(shell.run());
    EXPECT_EQ(shell.test.runner.commands,
              c.visit ? std::vector<std::string>{""} : std::vector<std::string>{});
    EXPECT_EQ(logBytes(shell.test, "USER.DAT"), c.visit ? std::string(kVisitLines) : "");
    // The screen is not cleared on the way back.
    EXPECT_EQ(shell.test.row(1), "YOU HAVE SELECTED 'SHELL TO DOS'");
  }
}

TEST(ShellScreenTest, VisitWithTheActivityLogOffWritesNothing) {
  Shell shell("y");
  shell.test.program.state.activityLogOn = false;
  EXPECT_TRUE(shell.run());
  // The visit itself does not depend on the activity log; only its two lines do.
  EXPECT_EQ(shell.test.runner.commands.size(), 1u);
  EXPECT_EQ(logBytes(shell.test, "USER.DAT"), "");
}

TEST(ShellScreenTest, NotesKeyTakesCommentsAndAsksAgain) {
  // The first Enter ends "shell note" and the other ten give the ten empty lines expected below;
  // "y" then answers the prompt asked again.
  Shell shell("F8,text:shell note,Enter*11,y");
  EXPECT_TRUE(shell.run());
  std::string expected = "SHELLOUT SCREEN\r\nshell note\r\n";
  for (int i = 0; i < 10; ++i) expected += "\r\n";
  EXPECT_EQ(logBytes(shell.test, "U-NOTES.DAT"), expected);
  EXPECT_EQ(shell.test.runner.commands.size(), 1u);
}

TEST(ShellScreenTest, NotesKeyWithTheNotesLogOffReturns) {
  // F8 counts here as any other key: the screen returns on it, and the "y" after it starts no
  // visit.
  Shell shell("F8,y");
  shell.test.program.state.notesLogOn = false;
  EXPECT_TRUE(shell.run());
  EXPECT_TRUE(shell.test.runner.commands.empty());
  EXPECT_EQ(logBytes(shell.test, "U-NOTES.DAT"), "");
}

}  // namespace
}  // namespace coursh::testing
