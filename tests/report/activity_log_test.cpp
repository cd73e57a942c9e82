// Reading the activity log back: runs, dumps in both orders, answers, visits, the end of a run,
// and lines that cannot be read, which are counted in their run and never stop the reading.
#include "report/activity_log.h"

#include <gtest/gtest.h>

#include "support/log_bytes.h"
#include "support/report_support.h"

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
  std::vector<LoggedRun> runs = readActivityRuns(bytes);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(unreadableLinesOf(runs).empty());
  const LoggedRun& run = runs[0];
  EXPECT_EQ(run.number, 1u);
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
  EXPECT_EQ(dump.entries, 2u);
  std::vector<LoggedEntry> entries = entriesOf(run, 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].action, (Action{"menu", "main.mnu", ""}));
  EXPECT_EQ(entries[0].event, EntryEvent::Open);
  EXPECT_EQ(entries[0].line, 5);
  EXPECT_EQ(entries[1].event, EntryEvent::Quit);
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
  std::vector<LoggedRun> runs = readActivityRuns(bytes);
  EXPECT_TRUE(unreadableLinesOf(runs).empty());
  ASSERT_EQ(runs.size(), 1u);
  const LoggedRun& run = runs[0];
  EXPECT_EQ(run.startAction, (Action{"sequence", "tour.seq", ""}));

  std::vector<LoggedAnswer> answers = recordsOf<LoggedAnswer>(run);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].questionFile, "quiz.qam");
  EXPECT_EQ(answers[0].letter, "B");
  EXPECT_EQ(answers[0].line, 3);
  EXPECT_EQ(answers[1].questionFile, "other.qam");
  EXPECT_EQ(answers[2].letter, "C");

  std::vector<LoggedVisit> visits = recordsOf<LoggedVisit>(run);
  ASSERT_EQ(visits.size(), 4u);
  EXPECT_EQ(visits[0].kind, VisitKind::Shellout);
  EXPECT_EQ(visits[0].stamp.time, "13:48:00");
  EXPECT_EQ(visits[1].kind, VisitKind::ShelloutReturn);
  EXPECT_EQ(visits[1].stamp.time, "13:48:30");
  EXPECT_EQ(visits[2].kind, VisitKind::External);
  EXPECT_EQ(visits[2].command, "edit notes.txt");
  EXPECT_EQ(visits[3].kind, VisitKind::ExternalReturn);
  EXPECT_EQ(visits[3].stamp.time, "13:49:40");

  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_FALSE(run.dumps[0].final);
  std::vector<LoggedEntry> trailEntries = entriesOf(run, 0);
  ASSERT_EQ(trailEntries.size(), 32u);
  EXPECT_EQ(trailEntries[0].action, (Action{"text", "t1.txt", "x"}));
  EXPECT_EQ(trailEntries[0].stamp.time, "13:46:01");
  EXPECT_EQ(trailEntries[28].action, (Action{"qamc", "quiz.qam", "quiz.jmp"}));
  EXPECT_EQ(trailEntries[29].event, EntryEvent::QuestionEnd);
  EXPECT_EQ(trailEntries[30].event, EntryEvent::Open);
  EXPECT_EQ(trailEntries[31].event, EntryEvent::Return);
  EXPECT_EQ(trailEntries[31].action, (Action{"RETURN", "go.bat", ""}));

  EXPECT_TRUE(run.dumps[1].final);
  std::vector<LoggedEntry> finalEntries = entriesOf(run, 1);
  ASSERT_EQ(finalEntries.size(), 3u);
  EXPECT_EQ(finalEntries[0].action, (Action{"music", "song.mus", ""}));
  EXPECT_EQ(finalEntries[1].event, EntryEvent::Return);
  EXPECT_EQ(finalEntries[2].event, EntryEvent::Quit);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.end.time, "13:51:00");

  // Every record in the order of the log.
  LineNumber previous = run.line;
  for (const LoggedRecord& record : run.records) {
    LineNumber line = std::visit([](const auto& item) { return item.line; }, record);
    EXPECT_GT(line, previous);
    previous = line;
  }
}

TEST(ActivityLogTest, AnEmptyFinalDumpEndsTheRunAtTheLastTrailEntry) {
  // The quit entry filled the buffer: a trail dump of 32 and then an empty final dump.
  std::string bytes = startLines("13:45:00", "menu", "main.mnu") +
                      dump(numberedEntries(32), false) + dump({}, true);
  std::vector<LoggedRun> runs = readActivityRuns(bytes);
  ASSERT_EQ(runs.size(), 1u);
  const LoggedRun& run = runs[0];
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_FALSE(run.dumps[0].final);
  EXPECT_TRUE(run.dumps[1].final);
  EXPECT_EQ(entriesOf(run, 0).back().event, EntryEvent::Quit);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.end.time, "13:46:32");
}

TEST(ActivityLogTest, SeparatesTheRunsThatAppendedToOneLog) {
  std::string bytes = startLines("09:00:00", "menu", "main.mnu") +
                      dump(numberedEntries(32), false) +
                      startLines("10:00:00", "menu", "main.mnu", "notes.jmp") +
                      answerRecord("q.qam", "A") + startLines("11:00:00", "menu", "main.mnu") +
                      dump({{"11:05:00", "menu", "main.mnu", ""}}, true);
  std::vector<LoggedRun> runs = readActivityRuns(bytes);
  EXPECT_TRUE(unreadableLinesOf(runs).empty());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].number, 1u);
  EXPECT_EQ(runs[0].start.time, "09:00:00");
  EXPECT_EQ(runs[0].dumps.size(), 1u);
  EXPECT_FALSE(runs[0].ended);
  EXPECT_EQ(runs[1].number, 2u);
  EXPECT_EQ(runs[1].startAction.extra, "notes.jmp");
  EXPECT_EQ(recordsOf<LoggedAnswer>(runs[1]).size(), 1u);
  EXPECT_FALSE(runs[1].ended);
  EXPECT_EQ(runs[2].number, 3u);
  EXPECT_TRUE(runs[2].ended);
  EXPECT_EQ(runs[2].line, 2 + 66 + 2 + 1 + 1);
}

TEST(ActivityLogTest, CountsTheLinesItCannotReadInTheirRunAndReadsOn) {
  std::string bytes = "hello teacher\r\n" + startLines("13:45:00", "menu", "main.mnu") +
                      "/end dump/\r\n" +  // line 4: no dump open
                      zoned({"02-01-1994", "13:45:00", "a.txt", "text", ""}) +  // 5: entry outside
                      "/begin dump/\r\n" + std::string(56, '-') + "\r\n" +
                      "02-01-1994 13:46:00 a.txt text\r\n" +  // 8: no zones
                      std::string(56, '-') + "\r\n" +
                      zoned({"02-01-1994", "13:47:00", "menu", "main.mnu", ""}) + "/end dump/\r\n" +
                      "SHELLOUT AT yesterday\r\n" +  // 12
                      answerRecord("q.qam", "B");
  std::vector<LoggedRun> runs = readActivityRuns(bytes);
  EXPECT_EQ(unreadableLinesOf(runs), (std::vector<LineNumber>{1, 4, 5, 8, 12}));
  // The line before the first start line makes a run of its own, numbered 0.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].number, 0u);
  EXPECT_EQ(runs[0].line, 0);
  EXPECT_EQ(unreadableLinesOf({runs[0]}), (std::vector<LineNumber>{1}));
  const LoggedRun& run = runs[1];
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].entries, 1u);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(recordsOf<LoggedAnswer>(run).size(), 1u);
  // Lines 4 and 5 follow each other: one range.
  std::vector<UnreadableLines> ranges = recordsOf<UnreadableLines>(run);
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_EQ(ranges[0].line, 4);
  EXPECT_EQ(ranges[0].last, 5);
}

TEST(ActivityLogTest, KeepsWhatADumpCutShortHolds) {
  // A trail dump that a failure cut off, then the next run; and a log that ends inside a dump.
  std::string cut = dump(numberedEntries(5), false);
  cut.erase(cut.size() - std::string("/end dump/\r\n").size());
  std::string bytes = startLines("09:00:00", "menu", "main.mnu") + cut +
                      startLines("10:00:00", "menu", "main.mnu") + cut;
  std::vector<LoggedRun> runs = readActivityRuns(bytes);
  EXPECT_TRUE(unreadableLinesOf(runs).empty());
  ASSERT_EQ(runs.size(), 2u);
  for (const LoggedRun& run : runs) {
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_FALSE(run.dumps[0].complete);
    EXPECT_FALSE(run.dumps[0].final);  // the kinds stand fourth
    EXPECT_EQ(entriesOf(run, 0).at(4).action, (Action{"text", "t5.txt", "x"}));
    EXPECT_FALSE(run.ended);
  }
}

TEST(ActivityLogTest, KeepsTheOrderOfLinesThatCameBetweenADumpsEntries) {
  // Two learners sharing a log before each dump was written at once: an answer inside a dump.
  std::string bytes = startLines("13:45:00", "menu", "main.mnu") + "/begin dump/\r\n" +
                      zoned({kDate, "13:45:00", "menu", "main.mnu", ""}) +
                      answerRecord("q.qam", "C") + zoned({kDate, "13:46:00", "text", "a.txt", ""}) +
                      "/end dump/\r\n";
  std::vector<LoggedRun> runs = readActivityRuns(bytes);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].records.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<LoggedEntry>(runs[0].records[0]));
  EXPECT_TRUE(std::holds_alternative<LoggedAnswer>(runs[0].records[1]));
  EXPECT_EQ(std::get<LoggedEntry>(runs[0].records[2]).action, (Action{"text", "a.txt", ""}));
}

TEST(ActivityLogTest, FindsAStartLineWrittenAfterABrokenLine) {
  std::string bytes = startLines("09:00:00", "menu", "main.mnu") + "/begin dump/\r\n" +
                      std::string(56, '-') + "\r\n" + "02-01-1994    09:0" +
                      startLines("10:00:00", "menu", "b.mnu");
  std::vector<LoggedRun> runs = readActivityRuns(bytes);
  ASSERT_EQ(runs.size(), 2u);
  // The broken line is the first run's; the start glued to it begins the second.
  EXPECT_EQ(unreadableLinesOf({runs[0]}), (std::vector<LineNumber>{5}));
  EXPECT_EQ(runs[1].line, 5);
  EXPECT_EQ(runs[1].start.time, "10:00:00");
  EXPECT_EQ(runs[1].startAction.file, "b.mnu");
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
    std::vector<LoggedRun> runs = readActivityRuns(bytes);
    EXPECT_TRUE(unreadableLinesOf(runs).empty()) << c.what;
    ASSERT_EQ(runs.size(), 1u) << c.what;
    std::vector<LoggedEntry> entries = entriesOf(runs[0], 0);
    ASSERT_EQ(entries.size(), 1u) << c.what;
    EXPECT_EQ(entries[0].action, c.action) << c.what;
  }
}

TEST(ActivityLogTest, RecordsBeforeAnyStartFormARunOfTheirOwn) {
  std::vector<LoggedRun> runs =
      readActivityRuns(answerRecord("q.qam", "A") + startLines("13:45:00", "menu", "m.mnu"));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].number, 0u);
  EXPECT_EQ(runs[0].line, 0);
  EXPECT_EQ(recordsOf<LoggedAnswer>(runs[0]).size(), 1u);
  EXPECT_EQ(runs[1].number, 1u);
  EXPECT_EQ(runs[1].line, 2);
  // An empty log has no run.
  EXPECT_TRUE(readActivityRuns("").empty());
}

}  // namespace
}  // namespace coursh::testing
