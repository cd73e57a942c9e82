// The tools on the demo course: the checker finds nothing to report, and the report of a scripted
// run through it lists exactly what that run did, in order, with the program's own binary.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "check/course_check.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

const std::string kDemo = std::string(COURSH_FIXTURES) + "/../../examples/demo";

TEST(DemoCourseTest, TheCheckerReportsNothing) {
  const std::vector<std::string> subjects = {kDemo + "/subject.dat"};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runCourseCheck(subjects, out, err), 0);
  EXPECT_EQ(err.str(), "");
  // Only the summary line, with no error and no warning.
  const std::string text = out.str();
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
  EXPECT_TRUE(text.ends_with(" files checked, 0 errors, 0 warnings\n")) << text;
}

TEST(DemoCourseTest, TheReportOfAScriptedRunListsWhatItDid) {
  TestProgram test;
  std::filesystem::copy(kDemo, test.directory() + "/demo",
                        std::filesystem::copy_options::recursive);
  // The logs of a run someone made in examples/demo itself are not the demo's.
  std::filesystem::remove(test.directory() + "/demo/USER.DAT");
  std::filesystem::remove(test.directory() + "/demo/U-NOTES.DAT");
  // A text, the quiz answered B, the music, the batch file, the external program, a visit to the
  // command interpreter, F3's glossary, thirty empty entries (each reads the menu again), quit.
  const std::string run =
      "cd " + test.directory() + "/demo && " + test.ownStateHome() + COURSH_BINARY +
      " --keys 'a,Esc,d,b,Esc,f,g,h,i,y,F3,Esc,j*30,F10,y' --clock '1994-02-01 13:45:00'"
      " subject.dat </dev/null >/dev/null 2>&1 && " +
      test.ownStateHome() + COURSH_BINARY + " --report --format csv >../report.csv";
  ASSERT_EQ(std::system(run.c_str()), 0);

  // Every row names the log and its owner, who ran the course here.
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  const std::string log = "USER.DAT," + std::string(user->pw_name) + ",1,";
  const std::string stamp = "02-01-1994,13:45:00,1994-02-01T13:45:00";
  const std::string command =
      "echo; date; echo; ls; echo; printf 'press enter to return to the course. '; read x";
  std::string expected = "log,owner,run,line,record,date,time,iso_time,kind,file,extra,detail\n" +
                         log + "1,start," + stamp + ",menu,main.mnu,,\n" + log +
                         "3,answer,,,,qamc,phases.qam,,B\n" + log + "4,external," + stamp + ",,,," +
                         command + "\n" + log + "5,external-return," + stamp + ",,,," + command +
                         "\n" + log + "6,shellout," + stamp + ",,,,\n" + log +
                         "7,shellout-return," + stamp + ",,,,\n";
  const char* opened[] = {"visit,menu,main.mnu,",
                          "visit,text,welcome.txt,welcome.jmp",
                          "visit,qamc,phases.qam,phases.jmp",
                          "question-end,qamc,END QAMC,phases.jmp",
                          "visit,music,tune.mus,",
                          "return,music,RETURN,",
                          "visit,batch,./moon.sh,",
                          "return,RETURN,./moon.sh,",
                          "visit,text,glossary.txt,glossary.jmp",
                          "visit,menu,main.mnu,"};
  // The 32nd entry writes the trail dump (from line 8); the quit entry then the final dump.
  int line = 8;
  for (int entry = 1; entry <= 41; ++entry) {
    // Each entry follows its rule; "/end dump/" and "/begin dump/" stand between the dumps.
    line += entry == 33 ? 4 : 2;
    std::string what = entry <= 10  ? opened[entry - 1]
                       : entry < 41 ? "visit,menu,main.mnu,"
                                    : "end,menu,main.mnu,";
    std::string record = what.substr(0, what.find(','));
    expected.append(log).append(std::to_string(line)).append(",").append(record).append(",");
    expected.append(stamp)
        .append(what, record.size())
        .append(entry <= 32 ? ",trail\n" : ",final\n");
  }
  EXPECT_EQ(test.readFile("report.csv"), expected);
}

}  // namespace
}  // namespace coursh::testing
