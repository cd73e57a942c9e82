// The records of both logs as bytes under the fixed clock (02-01-1994 13:45:00).
#include "logs/log_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "program/program_state.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// One writer call and the whole contents it should leave in each log. An empty string is an
// expectation too: that log must stay empty.
struct RecordCase {
  const char* name;
  // Takes a plain writer that needs only the Program, or a lambda that supplies the further
  // arguments.
  std::function<void(Program&)> write;
  std::string activityLog;
  std::string notesLog;
};

// Times and second fields start at multiples of 14 columns. "SHELLOUT AT 02-01-1994" is 22
// characters, so 6 blanks bring the time to column 28, counted from 0. The external return is 42
// long, already a multiple, and gets 14 blanks more, up to 56.
const RecordCase kCases[] = {
    {"shellout", writeShelloutLine, "SHELLOUT AT 02-01-1994      13:45:00\r\n", ""},
    {"shellout return", writeShelloutReturnLine,
     "SHELLOUT RETURN AT 02-01-1994             13:45:00\r\n", ""},
    {"external", [](Program& p) { writeExternalStartLine(p, "edit notes.txt"); },
     "SHELL TO EXTERNAL edit notes.txt AT 02-01-1994          13:45:00\r\n", ""},
    {"external return, on a zone boundary",
     [](Program& p) { writeExternalReturnLine(p, "edit notes.txt"); },
     "RETURNED FROM edit notes.txt AT 02-01-1994              13:45:00\r\n", ""},
    {"answer", [](Program& p) { writeAnswerRecord(p, 3); }, "quiz.qam      ANSWER SELECTED = C\r\n",
     ""},
    {"menu note", writeMenuNoteHeader, "",
     "MENU.FILE$ = main.mnu       START: 02-01-1994 13:45:00\r\n"},
    {"text note", [](Program& p) { writeTextNoteHeader(p, "intro.txt"); }, "",
     "TEXT.FILE$ = intro.txt      START: 02-01-1994 13:45:00\r\n"},
    {"jump note", writeJumpNoteHeader, "",
     "JUMP.FILE$ = intro.jmp      START: 02-01-1994 13:45:00\r\n"},
    {"question note", writeQuestionNoteHeader, "",
     "QAMC.FILE$ = quiz.qam       START: 02-01-1994 13:45:00\r\n"},
    {"rules",
     [](Program& p) {
       writeNotesRule(p, '<');
       // The count overrides the width of 80 that the call above gets by leaving it out.
       writeNotesRule(p, '-', 5);
     },
     "", std::string(80, '<') + "\r\n-----\r\n"},
    {"lines",
     [](Program& p) {
       writeNotesLine(p, "QUIT SCREEN");
       // An empty text still writes its line end.
       writeNotesLine(p, "");
     },
     "", "QUIT SCREEN\r\n\r\n"},
};

TEST(LogRecordsTest, EveryRecordAsBytes) {
  for (const RecordCase& c : kCases) {
    // A new program for each case, so no record of an earlier case is in the files compared.
    TestProgram test;
    ProgramState& state = test.program.state;
    // The menu, jump, question and answer writers are passed no file name; theirs comes from here.
    state.menuFile = "main.mnu";
    state.jumpFile = "intro.jmp";
    state.questionFile = "quiz.qam";
    test.files.openForAppending("USER.DAT", kActivityLogChannel);
    test.files.openForAppending("U-NOTES.DAT", kNotesLogChannel);
    c.write(test.program);
    test.files.closeAll();
    // Both files are compared whole, so a record sent to the wrong log fails too.
    EXPECT_EQ(test.readFile("USER.DAT"), c.activityLog) << c.name;
    EXPECT_EQ(test.readFile("U-NOTES.DAT"), c.notesLog) << c.name;
  }
}

// With both logs off the writers write nothing, even with the logs' channels open.
TEST(LogRecordsTest, NothingIsWrittenToALogThatIsOff) {
  TestProgram test;
  test.program.state.activityLogOn = false;
  test.program.state.notesLogOn = false;
  // The same 3 is passed to both dumps below.
  test.program.state.trailCount = 3;
  test.files.openForAppending("USER.DAT", kActivityLogChannel);
  test.files.openForAppending("U-NOTES.DAT", kNotesLogChannel);
  // Only the calls are used here; the expected texts belong to the test above.
  for (const RecordCase& c : kCases) EXPECT_NO_THROW(c.write(test.program)) << c.name;
  EXPECT_NO_THROW(writeStartLines(test.program));
  EXPECT_NO_THROW(writeNotesBanner(test.program));
  EXPECT_NO_THROW(writeTrailDump(test.program, 3));
  EXPECT_NO_THROW(writeFinalDump(test.program, 3));
  test.files.closeAll();
  EXPECT_EQ(test.readFile("USER.DAT"), "");
  EXPECT_EQ(test.readFile("U-NOTES.DAT"), "");
}

}  // namespace
}  // namespace coursh::testing
