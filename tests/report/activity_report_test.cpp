// coursh --report: the three forms of the report, the escaping of every byte from the log, and
// finding and failing to find the log.
#include "report/activity_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "report/activity_log.h"
#include "report/report_formats.h"
#include "support/log_bytes.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

std::string sampleLog() {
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

TEST(ActivityReportTest, TextGroupsEachRunUnderItsStart) {
  EXPECT_EQ(textReport(readActivityLog(sampleLog()), "USER.DAT"),
            "Activity report of USER.DAT: 2 runs, 1 unreadable line\n"
            "\n"
            "Run 1, line 2: started 02-01-1994 13:45:00\n"
            "  Start action: menu main.mnu\n"
            "  Files opened:\n"
            "    final dump, line 10\n"
            "      02-01-1994 13:45:00  menu      main.mnu\n"
            "      02-01-1994 13:45:10  qamc      quiz.qam       quiz.jmp\n"
            "      02-01-1994 13:45:20  qamc      END QAMC       quiz.jmp (question left)\n"
            "      02-01-1994 13:45:30  music     RETURN         (returned)\n"
            "      02-01-1994 13:50:00  quit\n"
            "  Answers selected:\n"
            "    quiz.qam: B, A\n"
            "  Command interpreter and external programs:\n"
            "    02-01-1994 13:46:00  to the command interpreter\n"
            "    02-01-1994 13:46:30  back from the command interpreter\n"
            "    02-01-1994 13:47:00  to the external program edit notes.txt\n"
            "    02-01-1994 13:47:30  back from the external program edit notes.txt\n"
            "  Ended: 02-01-1994 13:50:00 (line 20)\n"
            "\n"
            "Run 2, line 22: started 02-01-1994 14:00:00\n"
            "  Start action: sequence tour.seq a,b.jmp\n"
            "  Files opened: none in the log\n"
            "  Answers selected: none\n"
            "  Command interpreter and external programs: none\n"
            "  Ended: not in the log\n"
            "\n"
            "Unreadable lines: 1\n");
}

TEST(ActivityReportTest, CsvHasOneRowPerRecordInLogOrder) {
  EXPECT_EQ(csvReport(readActivityLog(sampleLog())),
            "run,line,record,date,time,kind,file,extra,detail\n"
            ",1,unreadable,,,,,,\n"
            "1,2,start,02-01-1994,13:45:00,menu,main.mnu,,\n"
            "1,4,answer,,,,quiz.qam,,B\n"
            "1,5,answer,,,,quiz.qam,,A\n"
            "1,6,shellout,02-01-1994,13:46:00,,,,\n"
            "1,7,shellout-return,02-01-1994,13:46:30,,,,\n"
            "1,8,external,02-01-1994,13:47:00,,,,edit notes.txt\n"
            "1,9,external-return,02-01-1994,13:47:30,,,,edit notes.txt\n"
            "1,12,open,02-01-1994,13:45:00,menu,main.mnu,,final\n"
            "1,14,open,02-01-1994,13:45:10,qamc,quiz.qam,quiz.jmp,final\n"
            "1,16,question-end,02-01-1994,13:45:20,qamc,END QAMC,quiz.jmp,final\n"
            "1,18,return,02-01-1994,13:45:30,music,RETURN,,final\n"
            "1,20,quit,02-01-1994,13:50:00,music,RETURN,,final\n"
            "2,22,start,02-01-1994,14:00:00,sequence,tour.seq,\"a,b.jmp\",\n");
}

TEST(ActivityReportTest, JsonNestsTheRecordsUnderTheirRun) {
  std::string json = jsonReport(readActivityLog(sampleLog()), "USER.DAT");
  for (const char* part : {
           "\"log\": \"USER.DAT\"",
           "\"start\": {\"date\": \"02-01-1994\", \"time\": \"13:45:00\"}",
           "{\"line\": 10, \"type\": \"final\", \"complete\": true, \"entries\": [",
           "{\"line\": 16, \"date\": \"02-01-1994\", \"time\": \"13:45:20\", \"event\": "
           "\"question-end\", \"kind\": \"qamc\", \"file\": \"END QAMC\", \"extra\": \"quiz.jmp\"}",
           "{\"questionFile\": \"quiz.qam\", \"selected\": [{\"line\": 4, \"letter\": \"B\"}, "
           "{\"line\": 5, \"letter\": \"A\"}]}",
           "\"type\": \"external\", \"date\": \"02-01-1994\", \"time\": \"13:47:00\", \"command\": "
           "\"edit notes.txt\"}",
           "\"end\": {\"line\": 20, \"date\": \"02-01-1994\", \"time\": \"13:50:00\"}",
           "\"end\": null",
           "\"unreadable\": {\"count\": 1, \"lines\": [1]}",
       }) {
    EXPECT_NE(json.find(part), std::string::npos) << part;
  }
}

TEST(ActivityReportTest, NoControlByteOfTheLogReachesTheOutput) {
  // Escape sequences and other control bytes in every place a log value can stand.
  std::string evil = "a\x1b[2J\x07\x7f\"b";
  std::string bytes =
      startLines("13:45:00", "menu", evil) + answerRecord(evil, "\x1b") +
      zoned({"SHELL TO EXTERNAL " + evil + " AT " + std::string(kDate), "13:47:00"}) +
      "/begin dump/\r\n" + zoned({kDate, "13:45:00", "menu", evil, "\x9b"}) +
      zoned({kDate, "13:45:10", "menu", "m.mnu", ""}) + "/end dump/\r\n" + "\x1b]0;title\x07\r\n";
  ActivityLog log = readActivityLog(bytes);
  ASSERT_EQ(log.runs.size(), 1u);
  EXPECT_EQ(log.unreadableLines, (std::vector<int>{9}));
  EXPECT_EQ(log.runs[0].visits.at(0).command, evil);
  EXPECT_EQ(log.runs[0].dumps.at(0).entries.at(0).action.file, evil);
  struct Form {
    const char* name;
    std::string output;
    const char* escape;
  };
  const Form kForms[] = {
      {"text", textReport(log, "USER.DAT"), "a\\x1b[2J\\x07\\x7f\"b"},
      {"csv", csvReport(log), "\"a\\x1b[2J\\x07\\x7f\"\"b\""},
      {"json", jsonReport(log, "USER.DAT"), "\"a\\u001b[2J\\u0007\\u007f\\\"b\""},
  };
  for (const Form& form : kForms) {
    for (char c : form.output) {
      auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 32 || byte == '\n') << form.name << " writes byte " << int{byte};
      EXPECT_NE(byte, 127) << form.name;
      EXPECT_NE(byte, 0x9b) << form.name << " writes a raw byte 155";
    }
    EXPECT_NE(form.output.find(form.escape), std::string::npos) << form.name << "\n" << form.output;
  }
}

std::string runReport(std::vector<std::string> words, std::string format, int& status,
                      std::string* errors = nullptr) {
  std::ostringstream out;
  std::ostringstream err;
  status = runActivityReport(words, format, out, err);
  if (errors != nullptr) *errors = err.str();
  return out.str();
}

TEST(ActivityReportTest, ReadsUserDatOrTheNamedLog) {
  TestProgram test;
  test.writeFile("USER.DAT", startLines("13:45:00", "menu", "main.mnu"));
  test.writeFile("class.dat",
                 startLines("09:00:00", "menu", "a.mnu") + startLines("10:00:00", "menu", "b.mnu"));
  int status = -1;
  EXPECT_NE(runReport({}, "text", status).find("Activity report of USER.DAT: 1 run,"),
            std::string::npos);
  EXPECT_EQ(status, 0);
  EXPECT_NE(
      runReport({"class.dat"}, "csv", status).find("2,3,start,02-01-1994,10:00:00,menu,b.mnu"),
      std::string::npos);
  EXPECT_EQ(status, 0);
  EXPECT_NE(runReport({"class.dat"}, "json", status).find("\"run\": 2,"), std::string::npos);
}

TEST(ActivityReportTest, FailsOnlyWhenTheLogCannotBeRead) {
  TestProgram test;
  test.writeFile("lessons/a.txt", "");
  struct Case {
    std::vector<std::string> words;
    const char* format;
    const char* message;
  };
  const Case kCases[] = {
      {{"missing.dat"}, "text", "coursh: cannot read the activity log 'missing.dat'\n"},
      {{"lessons"}, "text", "coursh: cannot read the activity log 'lessons'\n"},
      {{}, "text", "coursh: cannot read the activity log 'USER.DAT'\n"},
      {{}, "xml", "coursh: unknown report format 'xml' (text, csv or json)\n"},
  };
  for (const Case& c : kCases) {
    int status = -1;
    std::string errors;
    EXPECT_EQ(runReport(c.words, c.format, status, &errors), "");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(errors, c.message);
  }
  // A log full of lines it cannot read is still a report.
  test.writeFile("noise.dat", "a\r\nb\r\n");
  int status = -1;
  EXPECT_EQ(runReport({"noise.dat"}, "text", status),
            "Activity report of noise.dat: 0 runs, 2 unreadable lines\n\nUnreadable lines: 1-2\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace coursh::testing
