// External commands and batch files: the command run as written, the two activity lines around
// an external command, the two trail entries around a batch file.
#include "exits/external_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failure_of.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// The second line can only be written after the command has come back, so the log brackets the
// run.
TEST(ExternalCommandTest, RunsBetweenItsTwoLines) {
  TestProgram test;
  openLogs(test);
  runExternalCommand(test.program, {"shellp", "edit notes.txt", ""});
  EXPECT_EQ(test.runner.commands, std::vector<std::string>{"edit notes.txt"});
  // The time starts at the next multiple of 14 characters. The first line is 46 long up to its
  // date, so 10 blanks bring it to 56; the second is 42, already a multiple, and gets a full 14.
  EXPECT_EQ(logBytes(test, "USER.DAT"),
            "SHELL TO EXTERNAL edit notes.txt AT 02-01-1994          13:45:00\r\n"
            "RETURNED FROM edit notes.txt AT 02-01-1994              13:45:00\r\n");
}

TEST(ExternalCommandTest, ActivityLogOffStillRuns) {
  TestProgram test;
  test.program.state.activityLogOn = false;
  runExternalCommand(test.program, {"shellp", "ls", ""});
  EXPECT_EQ(test.runner.commands, std::vector<std::string>{"ls"});
}

// A batch file leaves its mark in the trail instead of the activity log, which stays empty here.
// The RETURN entry repeats the file and the extra item of the first.
TEST(ExternalCommandTest, BatchFileBetweenTwoTrailEntries) {
  TestProgram test;
  openLogs(test);
  ProgramState& state = test.program.state;
  runBatchFile(test.program, {"batch", "setup.bat", "x"});
  EXPECT_EQ(test.runner.commands, std::vector<std::string>{"setup.bat"});
  EXPECT_EQ(trailActions(state),
            (std::vector<Action>{{"batch", "setup.bat", "x"}, {"RETURN", "setup.bat", "x"}}));
  EXPECT_EQ(logBytes(test, "USER.DAT"), "");
}

TEST(ExternalCommandTest, CommandThatCannotStartIsAFailure) {
  TestProgram test;
  openLogs(test);
  // The start line is written before the command is tried, so a failed start leaves it in the log
  // with no return line after it.
  test.runner.canStart = false;
  EXPECT_EQ(failureOf([&] {
              runExternalCommand(test.program, {"shellp", "ls", ""});
            }),
            "Illegal function call");
  EXPECT_EQ(logBytes(test, "USER.DAT"), "SHELL TO EXTERNAL ls AT 02-01-1994        13:45:00\r\n");
}

}  // namespace
}  // namespace coursh::testing
