// coursh --check on small courses under fixtures/check, each made to have just one fault; a clean
// course with every kind of file; and the subject file that cannot be read.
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
CheckRun check(const std::string& subject) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::string(COURSH_FIXTURES) + "/check");
  const std::vector<std::string> subjects = {subject};
  std::ostringstream out;
  std::ostringstream err;
  CheckRun run;
  run.status = runCourseCheck(subjects, out, err);
  std::filesystem::current_path(before);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(CourseCheckTest, FindsEachFaultInACourseMadeToHaveIt) {
  struct Case {
    const char* course;
    const char* diagnostics;  // every line before the summary
  };
  const Case kCases[] = {
      {"file-not-found",
       "file-not-found/main.mnu:4: error: text file \"nothere.txt\" cannot be found\n"},
      {"start-without-file",
       "start-without-file/subject.dat:1: error: the \"start\" line names no file: the program "
       "ends here\n"},
      {"no-start",
       "no-start/subject.dat:1: error: no \"start\" line: the program has nothing to start\n"},
      {"start-not-menu",
       "start-not-menu/subject.dat:1: error: the start Action \"text\" is neither a menu nor a "
       "sequence\n"},
      {"menu-without-titles",
       "menu-without-titles/main.mnu:1: error: the menu ends before its second title line\n"},
      {"menu-label-without-action",
       "menu-label-without-action/main.mnu:5: error: the label has no action line: the menu ends "
       "here\n"},
      {"jump-label-without-action",
       "jump-label-without-action/intro.jmp:3: error: the label has no action line: the jump file "
       "ends here\n"},
      {"question-more-last",
       "question-more-last/quiz.qam:5: error: \"/more\" is the last line: the program stops with "
       "\"Input past end of file\"\n"},
      {"question-item-last",
       "question-item-last/quiz.qam:6: error: the \"/more\" item line is the last line: the "
       "program stops with "
       "\"Input past end of file\"\n"},
      {"sequence-last-not-menu",
       "sequence-last-not-menu/tour.seq:2: error: the last step \"text\" is neither a menu nor a "
       "sequence\n"},
      {"sequence-empty", "sequence-empty/tour.seq:1: error: the sequence is empty\n"},
      {"music-refused",
       "music-refused/tune.mus:2: error: column 5: the music string is refused from here: "
       "\"XD\"\n"},
      {"colour-refused",
       "colour-refused/subject.dat:2: error: colour 99 of \"color.menu.b\" would be refused by the "
       "console\n"},
      {"command-too-long",
       "command-too-long/main.mnu:4: error: the command is 135 bytes long, longer than 124\n"},
      {"unknown-kind", "unknown-kind/main.mnu:4: error: unknown kind \"txet\"\n"},
  };
  for (const Case& c : kCases) {
    CheckRun run = check(std::string(c.course) + "/subject.dat");
    EXPECT_EQ(run.status, 1) << c.course;
    EXPECT_EQ(run.err, "") << c.course;
    ASSERT_NE(run.out.find(" checked, 1 error, 0 warnings\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(0, run.out.rfind('\n', run.out.size() - 2) + 1), c.diagnostics)
        << c.course;
  }
}

TEST(CourseCheckTest, WarnsOfWhatTheLearnerWouldFindOdd) {
  struct Case {
    const char* course;
    const char* diagnostics;
  };
  const Case kCases[] = {
      {"menu-too-many-entries",
       "menu-too-many-entries/main.mnu:35: warning: menu entries after the 16th are ignored\n"},
      {"jump-too-many-words",
       "jump-too-many-words/intro.jmp:31: warning: jump words after the 15th are ignored\n"},
      {"question-without-answers",
       "question-without-answers/quiz.qam:1: warning: the question has no \"/answer\" line: no "
       "letter can be chosen, and the learner can only leave it with Esc\n"},
      {"text-too-long",
       "text-too-long/intro.txt:218: warning: text lines after the 217th are not shown\n"},
      {"label-too-wide",
       "label-too-wide/main.mnu:3: warning: the label does not fit beside its letter (76 "
       "characters, at most 75)\n"
       "label-too-wide/intro.jmp:1: warning: the label does not fit beside its letter (77 "
       "characters, at most 76)\n"},
      {"jump-file-missing",
       "jump-file-missing/main.mnu:4: warning: jump file \"nothere.jmp\" cannot be found\n"
       "jump-file-missing/main.mnu:6: warning: jump file \"gone.jmp\" cannot be found\n"},
      {"key-misspelled",
       "key-misspelled/subject.dat:2: warning: unknown key \"color.menu.fg\" is ignored; did you "
       "mean \"color.menu.f\"?\n"
       "key-misspelled/subject.dat:3: warning: unknown key \"menu.note1\" is ignored; did you mean "
       "\"menu.notes1\"?\n"
       "key-misspelled/subject.dat:4: warning: \"color.text.f\" after a leading blank or comma is "
       "ignored\n"
       "key-misspelled/subject.dat:5: warning: unknown key \"colour.text.b\" is ignored; did you "
       "mean \"color.text.b\"?\n"},
  };
  for (const Case& c : kCases) {
    CheckRun run = check(std::string(c.course) + "/subject.dat");
    EXPECT_EQ(run.status, 0) << c.course;
    EXPECT_EQ(run.out.substr(0, run.out.rfind('\n', run.out.size() - 2) + 1), c.diagnostics)
        << c.course;
  }
}

TEST(CourseCheckTest, ReportsNothingOnACleanCourse) {
  // Every kind of file, named in lower case and written in other cases on disk.
  CheckRun run = check("clean/subject.dat");
  EXPECT_EQ(run.out, "9 files checked, 0 errors, 0 warnings\n");
  EXPECT_EQ(run.status, 0);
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
