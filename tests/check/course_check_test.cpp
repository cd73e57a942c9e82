// coursh --check on the courses under fixtures/check that other tests and scripts use too: one
// with a fault in each of five files; a clean course with every kind of file; several subjects
// in one run, two of them with a fault each; and the subject file that cannot be read. Courses
// of one fault each are written from the table of support/fault_courses.h.
#include "check/course_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace coursh {
namespace {

struct CheckRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the checker from the fixtures' directory, so files are named as fixture/file.
CheckRun checkAll(const std::vector<std::string>& subjects) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::string(COURSH_FIXTURES) + "/check");
  std::ostringstream out;
  std::ostringstream err;
  CheckRun run;
  run.status = runCourseCheck(subjects, out, err);
  std::filesystem::current_path(before);
  run.out = out.str();
  run.err = err.str();
  return run;
}

CheckRun check(const std::string& subject) { return checkAll({subject}); }

// The two courses that the run over several subjects below checks as well; the courses of one
// fault each are the rows of support/fault_courses.h.
TEST(CourseCheckTest, FindsTheFaultOfEachCourseItChecksWithOthers) {
  CheckRun run = check("colour-refused/subject.dat");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(
      run.out,
      "colour-refused/subject.dat:2: error: colour 99 of \"color.menu.b\" would be refused by "
      "the console\n"
      "3 files checked, 1 error, 0 warnings\n");

  run = check("colour-blinks/subject.dat");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "colour-blinks/subject.dat:2: warning: colour 20 of \"color.text.f\" blinks: it shows "
            "as colour 4, blinking\n"
            "3 files checked, 0 errors, 1 warning\n");
}

TEST(CourseCheckTest, GoesOnPastAnErrorInAFile) {
  // The menu's last label has no action line; the entries before it lead to three more errors.
  CheckRun run = check("five-errors/subject.dat");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "five-errors/subject.dat:2: error: colour 99 of \"color.menu.b\" would be refused by "
            "the console\n"
            "five-errors/main.mnu:11: error: the label has no action line: the menu ends here\n"
            "five-errors/quiz.qam:4: error: \"/more\" is the last line: the program stops with "
            "\"Input past end of file\"\n"
            "five-errors/tune.mus:2: error: column 5: the music string is refused from here: "
            "\"XD\"\n"
            "five-errors/tour.seq:2: error: the last step \"text\" is neither a menu nor a "
            "sequence\n"
            "6 files checked, 5 errors, 0 warnings\n");
}

TEST(CourseCheckTest, ReportsNothingOnACleanCourse) {
  // Every kind of file, named in lower case and written in other cases on disk.
  CheckRun run = check("clean/subject.dat");
  EXPECT_EQ(run.out, "9 files checked, 0 errors, 0 warnings\n");
  EXPECT_EQ(run.status, 0);
}

TEST(CourseCheckTest, ChecksEverySubjectGivenAndSumsThemUp) {
  CheckRun run = checkAll({"clean/SUBJECT.DAT", "colour-blinks/subject.dat"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "clean/SUBJECT.DAT: 9 files checked, 0 errors, 0 warnings\n"
            "colour-blinks/subject.dat:2: warning: colour 20 of \"color.text.f\" blinks: it shows "
            "as colour 4, blinking\n"
            "colour-blinks/subject.dat: 3 files checked, 0 errors, 1 warning\n"
            "2 subjects: 12 files checked, 0 errors, 1 warning\n");

  // An error in any subject is status 1, even when the last one is clean.
  run = checkAll({"colour-refused/subject.dat", "clean/SUBJECT.DAT"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("colour-refused/subject.dat: 3 files checked, 1 error, 0 warnings\n"),
            std::string::npos);
  EXPECT_TRUE(run.out.ends_with("2 subjects: 12 files checked, 1 error, 0 warnings\n"));

  // A subject that cannot be read keeps none of the others from being checked.
  run = checkAll({"nowhere/subject.dat", "colour-refused/subject.dat"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("'nowhere/subject.dat'"), std::string::npos);
  EXPECT_TRUE(run.out.ends_with("2 subjects (1 not read): 3 files checked, 1 error, 0 warnings\n"))
      << run.out;
}

TEST(CourseCheckTest, StopsWithStatusTwoWhenTheSubjectCannotBeRead) {
  CheckRun run = check("nowhere/subject.dat");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("coursh: cannot read the subject file 'nowhere/subject.dat'"),
            std::string::npos);
}

}  // namespace
}  // namespace coursh
