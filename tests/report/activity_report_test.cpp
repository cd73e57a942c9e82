// coursh --report with files: the default log, several logs into one report, a name found in any
// letter case, and the logs that cannot be read, named with the reason while the others are
// still reported.
#include "report/activity_report.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "support/log_bytes.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

struct Report {
  int status = -1;
  std::string out;
  std::string err;
};

Report report(const std::vector<std::string>& logs, const std::string& format) {
  std::ostringstream out;
  std::ostringstream err;
  Report result;
  result.status = runActivityReport(logs, format, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

std::string me() {
  const passwd* user = getpwuid(geteuid());
  return user != nullptr ? user->pw_name : std::to_string(geteuid());
}

TEST(ActivityReportTest, ReportsEveryLogNamedInOneTable) {
  TestProgram test;
  test.writeFile("USER.DAT", startLines("13:45:00", "menu", "main.mnu"));
  test.writeFile("class/Bob.dat",
                 startLines("09:00:00", "menu", "a.mnu") + startLines("10:00:00", "menu", "b.mnu"));
  test.writeFile("class/notes.txt", notesBanner("13:45:00", "subject.dat"));

  Report alone = report({}, "text");
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_TRUE(alone.out.starts_with("Activity log USER.DAT, owner " + me() + "\n")) << alone.out;

  // One header, the rows of every log under it; a name found in another letter case, named as it
  // is on disk; the notes log known by its banner.
  Report all = report({"USER.DAT", "CLASS/bob.DAT", "class/notes.txt"}, "csv");
  EXPECT_EQ(all.status, 0) << all.err;
  const std::string owner = "," + me() + ",";
  EXPECT_EQ(all.out,
            "log,owner,run,line,record,date,time,iso_time,kind,file,extra,detail\n"
            "USER.DAT" +
                owner +
                "1,1,start,02-01-1994,13:45:00,1994-02-01T13:45:00,menu,main.mnu,,\n"
                "class/Bob.dat" +
                owner +
                "1,1,start,02-01-1994,09:00:00,1994-02-01T09:00:00,menu,a.mnu,,\n"
                "class/Bob.dat" +
                owner +
                "2,3,start,02-01-1994,10:00:00,1994-02-01T10:00:00,menu,b.mnu,,\n"
                "class/notes.txt" +
                owner +
                "1,1,start,02-01-1994,13:45:00,1994-02-01T13:45:00,subject,"
                "subject.dat,,\n");
}

TEST(ActivityReportTest, NamesTheLogsItCannotReadAndReportsTheOthers) {
  TestProgram test;
  test.writeFile("lessons/a.txt", "");
  test.writeFile("USER.DAT", startLines("13:45:00", "menu", "main.mnu"));
  Report some = report({"missing.dat", "USER.DAT", "lessons"}, "json");
  EXPECT_EQ(some.status, 1);
  EXPECT_EQ(some.err,
            "coursh: cannot read the log 'missing.dat': No such file or directory\n"
            "coursh: no logs under the directory 'lessons'\n");
  EXPECT_NE(some.out.find("\"log\": \"USER.DAT\""), std::string::npos) << some.out;
  EXPECT_EQ(some.out.find("missing.dat"), std::string::npos) << some.out;

  // None to read: the report is still whole, and empty.
  std::filesystem::remove(test.directory() + "/USER.DAT");
  Report none = report({}, "csv");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "log,owner,run,line,record,date,time,iso_time,kind,file,extra,detail\n");
  EXPECT_EQ(none.err, "coursh: cannot read the log 'USER.DAT': No such file or directory\n");

  Report format = report({}, "xml");
  EXPECT_EQ(format.status, 2);
  EXPECT_EQ(format.out, "");
  EXPECT_EQ(format.err, "coursh: unknown report format 'xml' (text, csv, json or html)\n");
}

TEST(ActivityReportTest, AnEmptyLogOrOneOfNoiseIsStillAReport) {
  TestProgram test;
  test.writeFile("empty.dat", "");
  test.writeFile("noise.dat", "a\r\nb\r\n");
  Report noise = report({"empty.dat", "noise.dat"}, "text");
  EXPECT_EQ(noise.status, 0);
  const std::string owner = ", owner " + me() + "\n";
  EXPECT_EQ(noise.out, "Activity log empty.dat" + owner + "\n  0 runs, 0 unreadable lines\n\n" +
                           "Activity log noise.dat" + owner +
                           "\n  Before the first start line:\n"
                           "    Files opened: none in the log\n"
                           "    Answers selected: none\n"
                           "    Command interpreter and external programs: none\n"
                           "    Ended: not in the log\n"
                           "    Unreadable lines: 1-2\n"
                           "\n  0 runs, 2 unreadable lines\n");
}

// A stream whose every write fails, as on a full disk.
class FullDisk : public std::streambuf {
 protected:
  int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
  std::streamsize xsputn(const char* /*s*/, std::streamsize /*n*/) override { return 0; }
};

TEST(ActivityReportTest, AReportThatCannotBeWrittenIsAFailure) {
  TestProgram test;
  test.writeFile("USER.DAT", startLines("13:45:00", "menu", "main.mnu"));
  FullDisk full;
  std::ostream out(&full);
  std::ostringstream err;
  EXPECT_EQ(runActivityReport({}, "csv", out, err), 1);
  EXPECT_EQ(err.str(), "coursh: cannot write the report\n");
}

}  // namespace
}  // namespace coursh::testing
