// The activity log as the program's own record writers and trail lay it out, read back whole:
// the reader must take every record they write, whatever the names in it.
#include <gtest/gtest.h>

#include "logs/log_records.h"
#include "logs/trail.h"
#include "report/activity_log.h"
#include "support/report_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

void at(TestProgram& test, int minute, int second) {
  test.clock.set({1994, 2, 1, 13, minute, second, 0});
}

void record(TestProgram& test, const Action& action) { recordTrail(test.program, action); }

TEST(ActivityLogWritersTest, ReadsBackEveryRecordTheProgramWrites) {
  TestProgram test;
  Program& program = test.program;
  program.files.openForAppending("USER.DAT", kActivityLogChannel);
  program.state.currentAction = {"menu", "main.mnu", ""};
  writeStartLines(program);

  // Names of every length around a zone, one with a tab and an escape byte, one of 300 bytes.
  const std::vector<Action> opened = {
      {"menu", "main.mnu", ""},
      {"text", "lessons\\ab.txt", "lessons\\ab.jmp"},
      {"text", "a-very-long-file-name.txt", "x"},
      {"music", "t\tu\x1bne.mus", ""},
      {"music", "RETURN", ""},
      {"qamc", std::string(300, 'q'), "q.jmp"},
      {"qamc", "END QAMC", "q.jmp"},
      {"batch", "go.bat", ""},
      {"RETURN", "go.bat", ""},
  };
  int second = 0;
  for (int round = 0; round < 4; ++round) {
    for (const Action& action : opened) {
      at(test, 46, second++);
      record(test, action);
    }
  }
  at(test, 50, 0);
  writeAnswerRecord(program, 2);
  writeShelloutLine(program);
  at(test, 51, 0);
  writeShelloutReturnLine(program);
  writeExternalStartLine(program, "edit notes.txt");
  writeExternalReturnLine(program, "edit notes.txt");
  at(test, 59, 59);
  recordTrailEnd(program);
  program.files.closeAll();

  std::vector<LoggedRun> runs = readActivityRuns(test.readFile("USER.DAT"));
  EXPECT_TRUE(unreadableLinesOf(runs).empty());
  ASSERT_EQ(runs.size(), 1u);
  const LoggedRun& run = runs[0];
  EXPECT_EQ(run.start.time, "13:45:00");
  EXPECT_EQ(run.startAction, (Action{"menu", "main.mnu", ""}));

  // 36 entries and the quit entry: one trail dump of 32, then a final dump of 5.
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_FALSE(run.dumps[0].final);
  EXPECT_TRUE(run.dumps[1].final);
  std::vector<LoggedEntry> entries = recordsOf<LoggedEntry>(run);
  ASSERT_EQ(entries.size(), 37u);
  for (std::size_t i = 0; i < 36; ++i) {
    EXPECT_EQ(entries[i].action, opened[i % opened.size()]) << i;
    EXPECT_EQ(entries[i].stamp.time, "13:46:" + std::string(i < 10 ? "0" : "") + std::to_string(i))
        << i;
  }
  EXPECT_EQ(entries[4].event, EntryEvent::Return);
  EXPECT_EQ(entries[6].event, EntryEvent::QuestionEnd);
  EXPECT_EQ(entries[8].event, EntryEvent::Return);
  EXPECT_EQ(entries[36].event, EntryEvent::Quit);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.end.time, "13:59:59");

  std::vector<LoggedAnswer> answers = recordsOf<LoggedAnswer>(run);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].letter, "B");
  std::vector<LoggedVisit> visits = recordsOf<LoggedVisit>(run);
  ASSERT_EQ(visits.size(), 4u);
  EXPECT_EQ(visits[1].kind, VisitKind::ShelloutReturn);
  EXPECT_EQ(visits[1].stamp.time, "13:51:00");
  EXPECT_EQ(visits[3].command, "edit notes.txt");
}

}  // namespace
}  // namespace coursh::testing
