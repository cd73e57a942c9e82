// The three forms of the report: what each prints for an activity log and a notes log, that the
// pieces a log arrives in change nothing, that no control byte of a log gets out raw, the ISO
// times, and that the README's examples are what the forms print.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "report/log_items.h"
#include "report/report_writer.h"
#include "support/json_value.h"
#include "support/log_bytes.h"
#include "support/report_support.h"

namespace coursh::testing {
namespace {

// The lines matter, as the tests quote them: "junk" is 1, the first start is 2, the dump begins on
// 10 with its entries on 12, 14, 16, 18 and 20, and the second start is 22. The last two entries
// are both music RETURN: the earlier one is a return, but the one that closes the final dump is
// the end of the run, so its time, 13:50:00, is the time the run ended. The comma in "a,b.jmp" is
// there to force quoting in CSV.
std::string activitySample() {
  return "junk\r\n" + startLines("13:45:00", "menu", "main.mnu") + answerRecord("quiz.qam", "B") +
         answerRecord("quiz.qam", "A") + shelloutLines("13:46:00", "13:46:30") +
         externalLines("edit notes.txt", "13:47:00", "13:47:30") +
         dump({{"13:45:00", "menu", "main.mnu", ""},
               {"13:45:10", "qamc", "quiz.qam", "quiz.jmp"},
               {"13:45:20", "qamc", "END QAMC", "quiz.jmp"},
               {"13:45:30", "music", "RETURN", ""},
               {"13:50:00", "music", "RETURN", ""}},
              true) +
         startLines("14:00:00", "sequence", "tour.seq", "a,b.jmp");
}

std::string notesSample() {
  return notesBanner("13:45:00", "subject.dat") +
         noteHeader("TEXT.FILE$ = ", "moon.txt", "13:47:00") + notesRule('-') +
         "\r\n  The Moon, \"full\"\r\n" + notesRule('-') +
         commentLines({"too, dark", "", "really"}) + notesRule('<') + "QUIT SCREEN\r\n" + "bye\r\n";
}

const std::vector<TestLog> kClassLogs = {
    {"class/alice/USER.DAT", "alice", activitySample()},
    {"class/alice/U-NOTES.DAT", "alice", notesSample()},
};

TEST(ReportFormatsTest, TextNamesEachLogAndGroupsEachRunUnderItsStart) {
  EXPECT_EQ(reportOf(ReportFormat::Text, kClassLogs),
            "Activity log class/alice/USER.DAT, owner alice\n"
            "\n"
            "  Before the first start line:\n"
            "    Files opened: none in the log\n"
            "    Answers selected: none\n"
            "    Command interpreter and external programs: none\n"
            "    Ended: not in the log\n"
            "    Unreadable line: 1\n"
            "\n"
            "  Run 1, line 2: started 02-01-1994 13:45:00\n"
            "    Start action: menu main.mnu\n"
            "    Files opened:\n"
            "      final dump, line 10\n"
            "        02-01-1994 13:45:00  menu      main.mnu\n"
            "        02-01-1994 13:45:10  qamc      quiz.qam       quiz.jmp\n"
            "        02-01-1994 13:45:20  qamc      END QAMC       quiz.jmp (question left)\n"
            "        02-01-1994 13:45:30  music     RETURN         (returned)\n"
            "        02-01-1994 13:50:00  quit\n"
            "    Answers selected:\n"
            "      quiz.qam: B, A\n"
            "    Command interpreter and external programs:\n"
            "      02-01-1994 13:46:00  to the command interpreter\n"
            "      02-01-1994 13:46:30  back from the command interpreter\n"
            "      02-01-1994 13:47:00  to the external program edit notes.txt\n"
            "      02-01-1994 13:47:30  back from the external program edit notes.txt\n"
            "    Ended: 02-01-1994 13:50:00 (line 20)\n"
            "\n"
            "  Run 2, line 22: started 02-01-1994 14:00:00\n"
            "    Start action: sequence tour.seq a,b.jmp\n"
            "    Files opened: none in the log\n"
            "    Answers selected: none\n"
            "    Command interpreter and external programs: none\n"
            "    Ended: not in the log\n"
            "\n"
            "  2 runs, 1 unreadable line\n"
            "\n"
            "Notes log class/alice/U-NOTES.DAT, owner alice\n"
            "\n"
            "  Run 1, line 1: started 02-01-1994 13:45:00, subject file subject.dat\n"
            "    Note, line 5: text moon.txt, 02-01-1994 13:47:00\n"
            "      Page:\n"
            "\n"
            "          The Moon, \"full\"\n"
            "      Typed:\n"
            "        too, dark\n"
            "\n"
            "        really\n"
            "    Note, line 22: quit screen, cut short\n"
            "      Typed:\n"
            "        bye\n"
            "\n"
            "  1 run, 2 notes, 0 unreadable lines\n");
}

TEST(ReportFormatsTest, CsvHasOneFixedHeaderAndOneRowPerRecordInLogOrder) {
  const std::string a = "class/alice/USER.DAT,alice,";
  const std::string n = "class/alice/U-NOTES.DAT,alice,";
  EXPECT_EQ(
      reportOf(ReportFormat::Csv, kClassLogs),
      "log,owner,run,line,record,date,time,iso_time,kind,file,extra,detail\n" + a +
          ",1,unreadable,,,,,,,\n" + a +
          "1,2,start,02-01-1994,13:45:00,1994-02-01T13:45:00,menu,main.mnu,,\n" + a +
          "1,4,answer,,,,qamc,quiz.qam,,B\n" + a + "1,5,answer,,,,qamc,quiz.qam,,A\n" + a +
          "1,6,shellout,02-01-1994,13:46:00,1994-02-01T13:46:00,,,,\n" + a +
          "1,7,shellout-return,02-01-1994,13:46:30,1994-02-01T13:46:30,,,,\n" + a +
          "1,8,external,02-01-1994,13:47:00,1994-02-01T13:47:00,,,,edit notes.txt\n" + a +
          "1,9,external-return,02-01-1994,13:47:30,1994-02-01T13:47:30,,,,edit notes.txt\n" + a +
          "1,12,visit,02-01-1994,13:45:00,1994-02-01T13:45:00,menu,main.mnu,,final\n" + a +
          "1,14,visit,02-01-1994,13:45:10,1994-02-01T13:45:10,qamc,quiz.qam,quiz.jmp,final\n" + a +
          "1,16,question-end,02-01-1994,13:45:20,1994-02-01T13:45:20,qamc,END QAMC,quiz.jmp,"
          "final\n" +
          a + "1,18,return,02-01-1994,13:45:30,1994-02-01T13:45:30,music,RETURN,,final\n" + a +
          "1,20,end,02-01-1994,13:50:00,1994-02-01T13:50:00,music,RETURN,,final\n" + a +
          "2,22,start,02-01-1994,14:00:00,1994-02-01T14:00:00,sequence,tour.seq,\"a,b.jmp\",\n" +
          n + "1,1,start,02-01-1994,13:45:00,1994-02-01T13:45:00,subject,subject.dat,,\n" + n +
          "1,5,note,02-01-1994,13:47:00,1994-02-01T13:47:00,text,moon.txt,\"\n"
          "  The Moon, \"\"full\"\"\",\"too, dark\n\nreally\"\n" +
          n + "1,22,note,,,,quit,,,bye\n");
}

TEST(ReportFormatsTest, JsonIsOneDocumentOfTheLogsTheirRunsAndNotes) {
  JsonParse parse = parseJson(reportOf(ReportFormat::Json, kClassLogs));
  // The parse must succeed before its value is dereferenced; on a malformed document the test
  // stops here and shows the parser's message.
  ASSERT_TRUE(parse.value) << parse.error;
  const JsonValue& logs = (*parse.value)["logs"];
  ASSERT_EQ(logs.items.size(), 2u);

  const JsonValue& activity = logs[0];
  EXPECT_EQ(activity["log"].text, "class/alice/USER.DAT");
  EXPECT_EQ(activity["owner"].text, "alice");
  EXPECT_EQ(activity["type"].text, "activity");
  EXPECT_EQ(activity["runCount"].number, 2);
  EXPECT_EQ(activity["unreadableCount"].number, 1);
  // The array has one element more than runCount, since the lines before the first start are held
  // as run 0. Run 1 is therefore at index 1.
  ASSERT_EQ(activity["runs"].items.size(), 3u);
  const JsonValue& before = activity["runs"][0];
  EXPECT_EQ(before["run"].number, 0);
  // Run 0 keeps its start as null and is not left out, so a consumer has to test for null before
  // reading a start time.
  EXPECT_TRUE(before["start"].isNull());
  EXPECT_EQ(before["unreadable"][0]["first"].number, 1);
  const JsonValue& run = activity["runs"][1];
  EXPECT_EQ(run["run"].number, 1);
  EXPECT_EQ(run["start"]["isoTime"].text, "1994-02-01T13:45:00");
  EXPECT_EQ(run["startAction"]["file"].text, "main.mnu");
  const JsonValue& entry = run["dumps"][0]["entries"][2];
  EXPECT_EQ(entry["record"].text, "question-end");
  EXPECT_EQ(entry["date"].text, "02-01-1994");
  EXPECT_EQ(entry["time"].text, "13:45:20");
  EXPECT_EQ(entry["isoTime"].text, "1994-02-01T13:45:20");
  EXPECT_EQ(entry["file"].text, "END QAMC");
  EXPECT_EQ(run["dumps"][0]["type"].text, "final");
  EXPECT_EQ(run["answers"][0]["questionFile"].text, "quiz.qam");
  EXPECT_EQ(run["answers"][0]["selected"][1]["letter"].text, "A");
  // Going out and coming back are separate visits: 0 and 1 are the command interpreter, and 2 is
  // the departure to the external program.
  EXPECT_EQ(run["visits"][2]["command"].text, "edit notes.txt");
  EXPECT_EQ(run["end"]["line"].number, 20);
  EXPECT_TRUE(activity["runs"][2]["end"].isNull());
  EXPECT_EQ(activity["runs"][2]["startAction"]["extra"].text, "a,b.jmp");

  const JsonValue& notes = logs[1];
  EXPECT_EQ(notes["type"].text, "notes");
  EXPECT_EQ(notes["noteCount"].number, 2);
  const JsonValue& notesRun = notes["runs"][0];
  EXPECT_EQ(notesRun["subjectFile"].text, "subject.dat");
  const JsonValue& text = notesRun["notes"][0];
  EXPECT_EQ(text["screen"].text, "text");
  EXPECT_EQ(text["isoTime"].text, "1994-02-01T13:47:00");
  EXPECT_TRUE(text["complete"].boolean);
  EXPECT_EQ(text["page"][1].text, "  The Moon, \"full\"");
  // Three of the window's lines remain: "too, dark", the blank one and "really". The blank lines
  // after the last typed text are not written.
  EXPECT_EQ(text["typed"].items.size(), 3u);
  const JsonValue& quit = notesRun["notes"][1];
  EXPECT_EQ(quit["screen"].text, "quit");
  // The quit screen writes no date or time, so the value is null, not an empty string.
  EXPECT_TRUE(quit["time"].isNull());
  EXPECT_FALSE(quit["complete"].boolean);
}

// Feeding one byte at a time splits every line end, header and value of both logs, and the whole
// output must still match in each form.
TEST(ReportFormatsTest, ThePiecesALogArrivesInChangeNothing) {
  for (ReportFormat format : {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Json}) {
    EXPECT_EQ(reportOf(format, kClassLogs, 1), reportOf(format, kClassLogs));
  }
}

TEST(ReportFormatsTest, NoControlByteOfALogReachesTheOutput) {
  // Escape sequences and other control bytes in every place a log value can stand.
  const std::string evil = "a\x1b[2J\x07\x7f\"b";
  // The log puts the hostile value in a file name, a command and a dump entry, and lone control
  // bytes in an answer and an extra field. By line: start 1 and 2, answer 3, external program 4,
  // dump 5 to 8, and a bare title sequence on 9.
  const std::string activity =
      startLines("13:45:00", "menu", evil) + answerRecord(evil, "\x1b") +
      zoned({"SHELL TO EXTERNAL " + evil + " AT " + std::string(kDate), "13:47:00"}) +
      "/begin dump/\r\n" + zoned({kDate, "13:45:00", "menu", evil, "\x9b"}) +
      zoned({kDate, "13:45:10", "menu", "m.mnu", ""}) + "/end dump/\r\n" + "\x1b]0;title\x07\r\n";
  // The last comment is written as two literals because a hex escape takes every hex digit that
  // follows: in one piece, "\x9b1m" would be read as the single escape 9b1.
  const std::string notes = notesBanner("13:45:00", evil) +
                            noteHeader("MENU.FILE$ = ", evil, "13:46:00") + notesRule('-') +
                            commentLines({evil,
                                          "\x9b"
                                          "1m"});
  // The names of the log and of its owner carry control bytes as well, since they are printed next
  // to the contents and have to be escaped in the same way.
  const std::vector<TestLog> logs = {{"USER\x1b.DAT", "own\x07er", activity},
                                     {"U-NOTES.DAT", "owner", notes}};
  std::vector<LoggedRun> runs = readActivityRuns(activity);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(unreadableLinesOf(runs), (std::vector<LineNumber>{9}));
  // The values must come out of the reader with their bytes unchanged: escaping is the work of the
  // forms, not of the reader.
  EXPECT_EQ(recordsOf<LoggedVisit>(runs[0]).at(0).command, evil);
  EXPECT_EQ(entriesOf(runs[0], 0).at(0).action.file, evil);
  struct Form {
    ReportFormat format;
    const char* name;
    const char* escape;
  };
  const Form kForms[] = {
      {ReportFormat::Text, "text", "a\\x1b[2J\\x07\\x7f\"b"},
      {ReportFormat::Csv, "csv", "\"a\\x1b[2J\\x07\\x7f\"\"b\""},
      {ReportFormat::Json, "json", "\"a\\u001b[2J\\u0007\\u007f\\\"b\""},
  };
  for (const Form& form : kForms) {
    std::string output = reportOf(form.format, logs);
    for (char c : output) {
      // Where char is signed, a byte of 128 or above is negative and would fail the comparison
      // with 32, so it is converted first.
      auto byte = static_cast<unsigned char>(c);
      // LF is the one control byte allowed, as the forms end their lines with it. CR and tab would
      // fail here too.
      EXPECT_TRUE(byte >= 32 || byte == '\n') << form.name << " writes byte " << int{byte};
      EXPECT_NE(byte, 127) << form.name;
      // Byte 155 is the one-byte form of ESC [ on terminals that take 8-bit controls, and the test
      // for bytes below 32 does not catch it. Its UTF-8 form, C2 9B, would fail here as well.
      EXPECT_NE(byte, 0x9b) << form.name << " writes a raw byte 155";
    }
    // A form that simply dropped the value would pass the byte checks, so its escaped spelling
    // must be found in the output.
    EXPECT_NE(output.find(form.escape), std::string::npos) << form.name << "\n" << output;
  }
}

// The log's dates are month, day, year, and the ISO form turns them round: 12-23-2026 becomes
// 2026-12-23. 2024 divides by 4 and has a 29 February; 2100 divides by 100 but not by 400 and has
// none. The other refusals are months 13 and 0, 31 April, hour 24, minute 60 and a year of two
// digits.
TEST(ReportFormatsTest, AnIsoTimeOnlyForAMomentOfTheCalendar) {
  struct Case {
    const char* date;
    const char* time;
    const char* iso;  // null: none
  };
  const Case kCases[] = {
      {"12-23-2026", "23:30:14", "2026-12-23T23:30:14"},
      {"02-29-2024", "00:00:00", "2024-02-29T00:00:00"},
      {"02-29-2100", "00:00:00", nullptr},
      {"13-01-2026", "10:00:00", nullptr},
      {"00-10-2026", "10:00:00", nullptr},
      {"04-31-2026", "10:00:00", nullptr},
      {"04-30-2026", "24:00:00", nullptr},
      {"04-30-2026", "10:60:00", nullptr},
      {"04-30-26", "10:00:00", nullptr},
  };
  for (const Case& c : kCases) {
    std::optional<std::string> iso = isoTime({c.date, c.time});
    if (c.iso == nullptr) {
      EXPECT_FALSE(iso) << c.date << " " << c.time;
    } else {
      // A missing time turns into "none" and fails the comparison with both values shown, where
      // reading the empty optional would break off the test.
      EXPECT_EQ(iso.value_or("none"), c.iso);
    }
  }
}

// The README's examples of the report, each the fenced block of its form.
std::string readmeExample(std::string_view form) {
  // A README that cannot be opened leaves the text empty, so no fence is found and the result is
  // "". The comparison with the report then fails, so the test cannot pass by accident.
  std::ifstream in(std::string(COURSH_SOURCE_DIR) + "/../README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string text = readme.str();
  // The LF belongs to the fence, so that a longer tag starting with the same word does not match.
  // Only the first block of each form is found: an earlier block with the same tag would be taken
  // for the example.
  const std::string fence = "```" + std::string(form) + "\n";
  std::size_t start = text.find(fence);
  if (start == std::string::npos) return "";
  start += fence.size();
  // The closing fence is looked for after the opening one and the LF before it is kept, as a
  // report ends with one too. Without a closing fence, substr stops at the end of the text.
  return text.substr(start, text.find("```\n", start) - start);
}

TEST(ReportFormatsTest, TheReadmeShowsWhatEachFormPrints) {
  // These logs are the source of the README's examples. Whoever changes them, or the output of a
  // form, has to paste the new output into the README, as the comparison is byte for byte.
  const std::vector<TestLog> logs = {
      {"alice/USER.DAT", "alice",
       startLines("13:45:00", "menu", "main.mnu") + answerRecord("phases.qam", "B") +
           dump({{"13:45:00", "menu", "main.mnu", ""},
                 {"13:46:10", "qamc", "phases.qam", "phases.jmp"},
                 {"13:47:30", "qamc", "END QAMC", "phases.jmp"},
                 {"13:48:05", "qamc", "END QAMC", "phases.jmp"}},
                true)},
      {"alice/U-NOTES.DAT", "alice",
       notesBanner("13:45:00", "subject.dat") +
           noteHeader("QAMC.FILE$ = ", "phases.qam", "13:46:40") + notesRule('-') +
           commentLines({"Why does the Moon look bigger near the horizon?"})},
  };
  for (auto [format, form] :
       {std::pair{ReportFormat::Text, "text"}, std::pair{ReportFormat::Csv, "csv"},
        std::pair{ReportFormat::Json, "json"}}) {
    EXPECT_EQ(readmeExample(form), reportOf(format, logs)) << form;
  }
  // The comparison above shows only that README and writer agree; parsing the block also shows
  // that what they agree on is well-formed JSON.
  JsonParse parse = parseJson(readmeExample("json"));
  EXPECT_TRUE(parse.value) << parse.error;
}

}  // namespace
}  // namespace coursh::testing
