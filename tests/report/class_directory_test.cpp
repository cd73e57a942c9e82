// --report DIR: every log under a class directory, at any depth and in any letter case, in the
// same order every time, links to directories not followed; and a log whose runs were open at
// once (a shared folder) flagged on the run and in the log's summary, in each form.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "report/activity_report.h"
#include "report/log_finder.h"
#include "support/log_bytes.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

std::string reportOf(const std::vector<std::string>& logs, const std::string& format,
                     int* status = nullptr) {
  std::ostringstream out;
  std::ostringstream err;
  int got = runActivityReport(logs, format, out, err);
  if (status != nullptr) *status = got;
  return out.str() + err.str();
}

std::string oneRun(std::string_view time, std::string_view menu) {
  return startLines(time, "menu", menu) +
         dump({{std::string(time), "menu", std::string(menu), ""}}, true);
}

TEST(ClassDirectoryTest, EveryLogUnderTheDirectoryInAStableOrder) {
  TestProgram test;
  test.writeFile("class/cgbob/user.dat", oneRun("09:00:00", "b.mnu"));
  test.writeFile("class/cgalice/USER.DAT", oneRun("08:00:00", "a.mnu"));
  test.writeFile("class/cgalice/U-Notes.dat", notesBanner("08:00:00", "subject.dat"));
  test.writeFile("class/cgcarol/deeper/USER.DAT", oneRun("10:00:00", "c.mnu"));
  test.writeFile("class/cgcarol/notes.txt", "not a log\r\n");
  test.writeFile("class/USER.DAT.old", "not a log\r\n");
  test.writeFile("elsewhere/USER.DAT", oneRun("11:00:00", "x.mnu"));
  fs::create_directory_symlink(test.directory() + "/elsewhere", test.directory() + "/class/link");
  fs::create_directory_symlink(test.directory() + "/class", test.directory() + "/class/loop");

  const std::vector<std::string> expected = {"class/cgalice/U-Notes.dat", "class/cgalice/USER.DAT",
                                             "class/cgbob/user.dat",
                                             "class/cgcarol/deeper/USER.DAT"};
  EXPECT_EQ(logsUnder("class").logs, expected);
  int status = -1;
  const std::string csv = reportOf({"class"}, "csv", &status);
  EXPECT_EQ(status, 0) << csv;
  std::size_t at = 0;
  for (const std::string& log : expected) {
    at = csv.find("\n" + log + ",", at);
    EXPECT_NE(at, std::string::npos) << log << "\n" << csv;
  }
  EXPECT_EQ(csv.find("x.mnu"), std::string::npos) << csv;
}

TEST(ClassDirectoryTest, ADirectoryWithoutLogsIsNamed) {
  TestProgram test;
  fs::create_directories(test.directory() + "/class/none");
  int status = -1;
  EXPECT_EQ(reportOf({"class"}, "csv", &status),
            "log,owner,run,line,record,date,time,iso_time,kind,file,extra,detail\n"
            "coursh: no logs under the directory 'class'\n");
  EXPECT_EQ(status, 0);
}

// alice and bob on one shared log: bob's start comes between alice's start and her records, so
// the second run holds both learners' dumps.
std::string interleavedLog() {
  return startLines("08:00:00", "menu", "main.mnu") + startLines("08:00:05", "menu", "main.mnu") +
         answerRecord("phases.qam", "B") +
         dump({{"08:00:00", "menu", "main.mnu", ""}, {"08:01:00", "qamc", "phases.qam", "x"}},
              true) +
         answerRecord("phases.qam", "C") + dump({{"08:00:05", "menu", "main.mnu", ""}}, true);
}

TEST(ClassDirectoryTest, RunsThatInterleaveAreFlaggedOnTheRunAndInTheSummary) {
  TestProgram test;
  test.writeFile("shared/USER.DAT", interleavedLog());
  test.writeFile("own/USER.DAT", oneRun("09:00:00", "main.mnu") + oneRun("10:00:00", "main.mnu"));

  const std::string text = reportOf({"shared/USER.DAT"}, "text");
  EXPECT_NE(
      text.find("Run 2, line 3: started 02-01-1994 08:00:05\n    Start action: menu main.mnu\n"
                "    Mixed: records of another run follow this run's end"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("2 runs, 0 unreadable lines, 1 run mixed with another\n"), std::string::npos)
      << text;
  EXPECT_NE(reportOf({"shared/USER.DAT"}, "csv").find(",2,3,mixed,,,,,,,\n"), std::string::npos);
  const std::string json = reportOf({"shared/USER.DAT"}, "json");
  EXPECT_NE(json.find("\"mixed\": true"), std::string::npos) << json;
  EXPECT_NE(json.find("\"mixedRunCount\": 1"), std::string::npos) << json;

  // Runs one after the other are no mix.
  const std::string own = reportOf({"own/USER.DAT"}, "text");
  EXPECT_EQ(own.find("Mixed"), std::string::npos) << own;
  EXPECT_EQ(own.find("mixed"), std::string::npos) << own;
  EXPECT_EQ(reportOf({"own/USER.DAT"}, "json").find("\"mixed\": true"), std::string::npos);
}

}  // namespace
}  // namespace coursh::testing
