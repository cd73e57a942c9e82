// Reading the activity log back: runs, dumps in both orders, answers, visits, the end of a run,
// and lines that cannot be read, which are named and never stop the reading.
#include "report/activity_log.h"

#include <gtest/gtest.h>

#include "support/log_bytes.h"

namespace coursh::testing {
namespace {

std::vector<Entry> numberedEntries(int count) {
  std::vector<Entry> entries;
  for (int i = 1; i <= count; ++i) {
    entries.push_back({"13:46:" + std::string(i < 10 ? "0" : "") + std::to_string(i), "text",
                       "t" + std::to_string(i) + ".txt", "x"});
  }
  return entries;
}

TEST(ActivityLogTest, ReadsTheBytesTheWritersLayOut) {
  std::string bytes =
      "starting      02-01-1994    13:45:00\r\n"
      "menu          main.mnu      \r\n"
      "/begin dump/\r\n" +
      std::string(56, '-') + "\r\n" +
      "02-01-1994    13:45:00      menu          main.mnu      \r\n" + std::string(56, '-') +
      "\r\n" + "02-01-1994    13:49:00      menu          main.mnu      \r\n" + "/end dump/\r\n";
  ActivityLog log = readActivityLog(bytes);
  ASSERT_EQ(log.runs.size(), 1u);
  EXPECT_TRUE(log.unreadableLines.empty());
  const LoggedRun& run = log.runs[0];
  EXPECT_EQ(run.line, 1);
  EXPECT_EQ(run.start.date, "02-01-1994");
  EXPECT_EQ(run.start.time, "13:45:00");
  ASSERT_TRUE(run.hasStartAction);
  EXPECT_EQ(run.startAction, (Action{"menu", "main.mnu", ""}));
  ASSERT_EQ(run.dumps.size(), 1u);
  const LoggedDump& dump = run.dumps[0];
  EXPECT_TRUE(dump.final);
  EXPECT_TRUE(dump.complete);
  EXPECT_EQ(dump.line, 3);
  ASSERT_EQ(dump.entries.size(), 2u);
  EXPECT_EQ(dump.entries[0].action, (Action{"menu", "main.mnu", ""}));
  EXPECT_EQ(dump.entries[0].event, EntryEvent::Open);
  EXPECT_EQ(dump.entries[0].line, 5);
  EXPECT_EQ(dump.entries[1].event, EntryEvent::Quit);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.end.time, "13:49:00");
  EXPECT_EQ(run.endLine, 7);
}

TEST(ActivityLogTest, ReadsAWholeRunInOrder) {
  std::vector<Entry> trail = numberedEntries(28);
  trail.push_back({"13:47:00", "qamc", "quiz.qam", "quiz.jmp"});
  trail.push_back({"13:47:10", "qamc", "END QAMC", "quiz.jmp"});
  trail.push_back({"13:47:20", "batch", "go.bat", ""});
  trail.push_back({"13:47:30", "RETURN", "go.bat", ""});
  std::string bytes = startLines("13:45:00", "sequence", "tour.seq") +
                      answerRecord("quiz.qam", "B") + answerRecord("other.qam", "A") +
                      answerRecord("quiz.qam", "C") + shelloutLines("13:48:00", "13:48:30") +
                      externalLines("edit notes.txt", "13:49:00", "13:49:40") + dump(trail, false) +
                      dump({{"13:50:00", "music", "song.mus", ""},
                            {"13:50:05", "music", "RETURN", ""},
                            {"13:51:00", "music", "RETURN", ""}},
                           true);
  ActivityLog log = readActivityLog(bytes);
  EXPECT_TRUE(log.unreadableLines.empty());
  ASSERT_EQ(log.runs.size(), 1u);
  const LoggedRun& run = log.runs[0];
  EXPECT_EQ(run.startAction, (Action{"sequence", "tour.seq", ""}));

  ASSERT_EQ(run.answers.size(), 3u);
  EXPECT_EQ(run.answers[0].questionFile, "quiz.qam");
  EXPECT_EQ(run.answers[0].letter, "B");
  EXPECT_EQ(run.answers[0].line, 3);
  EXPECT_EQ(run.answers[1].questionFile, "other.qam");
  EXPECT_EQ(run.answers[2].letter, "C");

  ASSERT_EQ(run.visits.size(), 4u);
  EXPECT_EQ(run.visits[0].kind, VisitKind::Shellout);
  EXPECT_EQ(run.visits[0].stamp.time, "13:48:00");
  EXPECT_EQ(run.visits[1].kind, VisitKind::ShelloutReturn);
  EXPECT_EQ(run.visits[1].stamp.time, "13:48:30");
  EXPECT_EQ(run.visits[2].kind, VisitKind::External);
  EXPECT_EQ(run.visits[2].command, "edit notes.txt");
  EXPECT_EQ(run.visits[3].kind, VisitKind::ExternalReturn);
  EXPECT_EQ(run.visits[3].stamp.time, "13:49:40");

  ASSERT_EQ(run.dumps.size(), 2u);
  const LoggedDump& trailDump = run.dumps[0];
  EXPECT_FALSE(trailDump.final);
  ASSERT_EQ(trailDump.entries.size(), 32u);
  EXPECT_EQ(trailDump.entries[0].action, (Action{"text", "t1.txt", "x"}));
  EXPECT_EQ(trailDump.entries[0].stamp.time, "13:46:01");
  EXPECT_EQ(trailDump.entries[28].action, (Action{"qamc", "quiz.qam", "quiz.jmp"}));
  EXPECT_EQ(trailDump.entries[29].event, EntryEvent::QuestionEnd);
  EXPECT_EQ(trailDump.entries[30].event, EntryEvent::Open);
  EXPECT_EQ(trailDump.entries[31].event, EntryEvent::Return);
  EXPECT_EQ(trailDump.entries[31].action, (Action{"RETURN", "go.bat", ""}));

  const LoggedDump& finalDump = run.dumps[1];
  EXPECT_TRUE(finalDump.final);
  ASSERT_EQ(finalDump.entries.size(), 3u);
  EXPECT_EQ(finalDump.entries[0].action, (Action{"music", "song.mus", ""}));
  EXPECT_EQ(finalDump.entries[1].event, EntryEvent::Return);
  EXPECT_EQ(finalDump.entries[2].event, EntryEvent::Quit);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.end.time, "13:51:00");
}

TEST(ActivityLogTest, AnEmptyFinalDumpEndsTheRunAtTheLastTrailEntry) {
  // The quit entry filled the buffer: a trail dump of 32 and then an empty final dump.
  std::string bytes = startLines("13:45:00", "menu", "main.mnu") +
                      dump(numberedEntries(32), false) + dump({}, true);
  ActivityLog log = readActivityLog(bytes);
  ASSERT_EQ(log.runs.size(), 1u);
  const LoggedRun& run = log.runs[0];
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_FALSE(run.dumps[0].final);
  EXPECT_TRUE(run.dumps[1].final);
  EXPECT_EQ(run.dumps[0].entries.back().event, EntryEvent::Quit);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.end.time, "13:46:32");
}

TEST(ActivityLogTest, SeparatesTheRunsThatAppendedToOneLog) {
  std::string bytes = startLines("09:00:00", "menu", "main.mnu") +
                      dump(numberedEntries(32), false) +
                      startLines("10:00:00", "menu", "main.mnu", "notes.jmp") +
                      answerRecord("q.qam", "A") + startLines("11:00:00", "menu", "main.mnu") +
                      dump({{"11:05:00", "menu", "main.mnu", ""}}, true);
  ActivityLog log = readActivityLog(bytes);
  EXPECT_TRUE(log.unreadableLines.empty());
  ASSERT_EQ(log.runs.size(), 3u);
  EXPECT_EQ(log.runs[0].start.time, "09:00:00");
  EXPECT_EQ(log.runs[0].dumps.size(), 1u);
  EXPECT_FALSE(log.runs[0].ended);
  EXPECT_EQ(log.runs[1].startAction.extra, "notes.jmp");
  EXPECT_EQ(log.runs[1].answers.size(), 1u);
  EXPECT_FALSE(log.runs[1].ended);
  EXPECT_TRUE(log.runs[2].ended);
  EXPECT_EQ(log.runs[2].line, 2 + 66 + 2 + 1 + 1);
}

TEST(ActivityLogTest, NamesTheLinesItCannotReadAndReadsOn) {
  std::string bytes = "hello teacher\r\n" + startLines("13:45:00", "menu", "main.mnu") +
                      "/end dump/\r\n" +  // line 4: no dump open
                      zoned({"02-01-1994", "13:45:00", "a.txt", "text", ""}) +  // 5: entry outside
                      "/begin dump/\r\n" + std::string(56, '-') + "\r\n" +
                      "02-01-1994 13:46:00 a.txt text\r\n" +  // 8: no zones
                      std::string(56, '-') + "\r\n" +
                      zoned({"02-01-1994", "13:47:00", "menu", "main.mnu", ""}) + "/end dump/\r\n" +
                      "SHELLOUT AT yesterday\r\n" +  // 12
                      answerRecord("q.qam", "B");
  ActivityLog log = readActivityLog(bytes);
  EXPECT_EQ(log.unreadableLines, (std::vector<int>{1, 4, 5, 8, 12}));
  ASSERT_EQ(log.runs.size(), 1u);
  ASSERT_EQ(log.runs[0].dumps.size(), 1u);
  EXPECT_EQ(log.runs[0].dumps[0].entries.size(), 1u);
  EXPECT_TRUE(log.runs[0].ended);
  EXPECT_EQ(log.runs[0].answers.size(), 1u);
}

TEST(ActivityLogTest, KeepsWhatADumpCutShortHolds) {
  // A trail dump that a failure cut off, then the next run; and a log that ends inside a dump.
  std::string cut = dump(numberedEntries(5), false);
  cut.erase(cut.size() - std::string("/end dump/\r\n").size());
  std::string bytes = startLines("09:00:00", "menu", "main.mnu") + cut +
                      startLines("10:00:00", "menu", "main.mnu") + cut;
  ActivityLog log = readActivityLog(bytes);
  EXPECT_TRUE(log.unreadableLines.empty());
  ASSERT_EQ(log.runs.size(), 2u);
  for (const LoggedRun& run : log.runs) {
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_FALSE(run.dumps[0].complete);
    EXPECT_FALSE(run.dumps[0].final);  // the kinds stand fourth
    EXPECT_EQ(run.dumps[0].entries[4].action, (Action{"text", "t5.txt", "x"}));
    EXPECT_FALSE(run.ended);
  }
}

TEST(ActivityLogTest, FindsAStartLineWrittenAfterABrokenLine) {
  std::string bytes = startLines("09:00:00", "menu", "main.mnu") + "/begin dump/\r\n" +
                      std::string(56, '-') + "\r\n" + "02-01-1994    09:0" +
                      startLines("10:00:00", "menu", "b.mnu");
  ActivityLog log = readActivityLog(bytes);
  EXPECT_EQ(log.unreadableLines, (std::vector<int>{5}));
  ASSERT_EQ(log.runs.size(), 2u);
  EXPECT_EQ(log.runs[1].line, 5);
  EXPECT_EQ(log.runs[1].start.time, "10:00:00");
  EXPECT_EQ(log.runs[1].startAction.file, "b.mnu");
}

TEST(ActivityLogTest, FollowsTheWritersColumnThroughOddItems) {
  struct Case {
    const char* what;
    std::string line;  // a final-dump entry line, kind first
    Action action;
  };
  const std::string head = "02-01-1994    13:45:00      ";
  const Case kCases[] = {
      {"an item of exactly 14 bytes gets a whole zone",
       head + "text          lessons\\ab.txt" + std::string(14, ' ') + "x.jmp",
       {"text", "lessons\\ab.txt", "x.jmp"}},
      {"an empty file",
       head + "text" + std::string(10, ' ') + std::string(14, ' ') + "x",
       {"text", "", "x"}},
      {"a long name runs over zones",
       head + "text          a-very-long-file-name.txt" + std::string(3, ' ') + "j",
       {"text", "a-very-long-file-name.txt", "j"}},
      {"a blank inside an item",
       head + "qamc          END QAMC      q.jmp",
       {"qamc", "END QAMC", "q.jmp"}},
      // A tab and an escape byte take no column: the file counts 6 columns, not 8.
      {"control bytes take no column",
       head + "text          a\tb\x1b.txt" + std::string(8, ' ') + "j",
       {"text", "a\tb\x1b.txt", "j"}},
      // 300 bytes from column 42 leave the counter at (42 + 300) mod 256 = 86: 12 blanks follow.
      {"the column counts modulo 256",
       head + "text          " + std::string(300, 'a') + std::string(12, ' ') + "j",
       {"text", std::string(300, 'a'), "j"}},
  };
  for (const Case& c : kCases) {
    std::string bytes = "/begin dump/\r\n" + c.line + "\r\n/end dump/\r\n";
    ActivityLog log = readActivityLog(bytes);
    EXPECT_TRUE(log.unreadableLines.empty()) << c.what;
    ASSERT_EQ(log.runs.size(), 1u) << c.what;
    ASSERT_EQ(log.runs[0].dumps.at(0).entries.size(), 1u) << c.what;
    EXPECT_EQ(log.runs[0].dumps[0].entries[0].action, c.action) << c.what;
  }
}

TEST(ActivityLogTest, RecordsBeforeAnyStartFormARunOfTheirOwn) {
  ActivityLog log =
      readActivityLog(answerRecord("q.qam", "A") + startLines("13:45:00", "menu", "m.mnu"));
  ASSERT_EQ(log.runs.size(), 2u);
  EXPECT_EQ(log.runs[0].line, 0);
  EXPECT_EQ(log.runs[0].answers.size(), 1u);
  EXPECT_EQ(log.runs[1].line, 2);
}

TEST(ActivityLogTest, TakesLogsWithoutCarriageReturnsAndWithEndMarks) {
  std::string crlf = startLines("13:45:00", "menu", "main.mnu") + answerRecord("q.qam", "D");
  std::string lf;
  for (char c : crlf) {
    if (c != '\r') lf += c;
  }
  for (const std::string& bytes : {lf, crlf + "\x1a", crlf + "\x1a\x1a"}) {
    ActivityLog log = readActivityLog(bytes);
    EXPECT_TRUE(log.unreadableLines.empty());
    ASSERT_EQ(log.runs.size(), 1u);
    EXPECT_EQ(log.runs[0].startAction.file, "main.mnu");
    ASSERT_EQ(log.runs[0].answers.size(), 1u);
    EXPECT_EQ(log.runs[0].answers[0].letter, "D");
  }
  // A last line without its line end is read too; an empty log has no run.
  EXPECT_EQ(readActivityLog("SHELLOUT AT 02-01-1994      13:45:00").runs.size(), 1u);
  EXPECT_TRUE(readActivityLog("").runs.empty());
}

}  // namespace
}  // namespace coursh::testing
