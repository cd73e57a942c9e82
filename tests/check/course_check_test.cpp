// coursh --check on the small courses under fixtures/check whose subject files differ, each made
// to have just one fault (those that share one subject file are written from the table of
// course_faults_test.cpp); one with a fault in each of five files; a clean course with every
// kind of file; several subjects in one run; and the subject file that cannot be read.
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

// Every line of the output but the summary at its end.
std::string diagnosticsOf(const CheckRun& run) {
  return run.out.substr(0, run.out.rfind('\n', run.out.size() - 2) + 1);
}

TEST(CourseCheckTest, FindsEachFaultInACourseMadeToHaveIt) {
  struct Case {
    const char* course;
    const char* diagnostics;  // every line before the summary
  };
  const Case kCases[] = {
      {"start-without-file",
       "start-without-file/subject.dat:1: error: the \"start\" line names no file: the program "
       "ends here\n"},
      {"no-start",
       "no-start/subject.dat:1: error: no \"start\" line: the program has nothing to start\n"},
      {"start-not-menu",
       "start-not-menu/subject.dat:1: error: the start Action \"text\" is neither a menu nor a "
       "sequence\n"},
      {"sequence-last-not-menu",
       "sequence-last-not-menu/tour.seq:2: error: the last step \"text\" is neither a menu nor a "
       "sequence\n"},
      {"sequence-empty", "sequence-empty/tour.seq:1: error: the sequence is empty\n"},
      // The answer key: read for the gradebook only, checked here.
      {"answer-key-not-found",
       "answer-key-not-found/subject.dat:4: error: answer key \"gone.key\" cannot be found\n"},
      {"answer-key-unreached",
       "answer-key-unreached/answer.key:3: error: the course never reaches the question file "
       "\"lost.qam\"\n"},
      {"answer-key-letter",
       "answer-key-letter/answer.key:1: error: \"quiz.qam\" has no answer C (its answers are A "
       "to B)\n"},
      {"answer-key-bad-letter",
       "answer-key-bad-letter/answer.key:1: error: \"7\" is no answer letter (A to O)\n"},
      {"colour-refused",
       "colour-refused/subject.dat:2: error: colour 99 of \"color.menu.b\" would be refused by the "
       "console\n"},
      {"subject-byte-order-mark",
       "subject-byte-order-mark/subject.dat:1: warning: the file begins with a byte order mark, "
       "which makes its first line no setting: save the file without one\n"
       "subject-byte-order-mark/subject.dat:1: error: no \"start\" line: the program has nothing "
       "to start\n"},
  };
  for (const Case& c : kCases) {
    CheckRun run = check(std::string(c.course) + "/subject.dat");
    EXPECT_EQ(run.status, 1) << c.course;
    EXPECT_EQ(run.err, "") << c.course;
    ASSERT_NE(run.out.find(" checked, 1 error, "), std::string::npos) << run.out;
    EXPECT_EQ(diagnosticsOf(run), c.diagnostics) << c.course;
  }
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

TEST(CourseCheckTest, WarnsOfWhatTheLearnerWouldFindOdd) {
  struct Case {
    const char* course;
    const char* diagnostics;
  };
  const Case kCases[] = {
      {"key-misspelled",
       "key-misspelled/subject.dat:2: warning: unknown key \"color.menu.fg\" is ignored; did you "
       "mean \"color.menu.f\"?\n"
       "key-misspelled/subject.dat:3: warning: unknown key \"menu.note1\" is ignored; did you mean "
       "\"menu.notes1\"?\n"
       "key-misspelled/subject.dat:4: warning: \"color.text.f\" after a leading blank or comma is "
       "ignored\n"
       "key-misspelled/subject.dat:5: warning: unknown key \"colour.text.b\" is ignored; did you "
       "mean \"color.text.b\"?\n"},
      {"answer-key-missing-line",
       "answer-key-missing-line/answer.key:1: warning: no line for the question file \"more.qam\", "
       "which the course reaches: its answers count as neither right nor wrong\n"},
      {"colour-blinks",
       "colour-blinks/subject.dat:2: warning: colour 20 of \"color.text.f\" blinks: it shows as "
       "colour 4, blinking\n"},
      {"background-wraps",
       "background-wraps/subject.dat:2: warning: colour 9 of \"color.menu.b\" is a background past "
       "7: it shows as colour 1\n"},
      {"switch-misspelled",
       "switch-misspelled/subject.dat:2: warning: \"user.dat\" takes \"on\" or \"off\": \"of\" "
       "changes nothing\n"
       "switch-misspelled/subject.dat:3: warning: \"user.notes\" takes only \"off\": \"on\" "
       "changes "
       "nothing\n"
       "switch-misspelled/subject.dat:4: warning: \"encoding\" takes only \"utf-8\": \"utf8\" "
       "changes nothing\n"},
      // "F10- QUIT" names F10, which quits, and not F1.
      {"note-names-unbound-key",
       "note-names-unbound-key/subject.dat:2: warning: note line 1 names F5, but coursh gives that "
       "key no use\n"},
      {"bound-key-unnamed",
       "bound-key-unnamed/subject.dat:2: warning: F3 is bound, but no note line names it: the "
       "learner is never told\n"},
      {"utf8-without-glyph",
       "utf8-without-glyph/intro.txt:2: warning: U+2713 has no glyph in code page 437 and shows as "
       "\"?\"\n"
       "utf8-without-glyph/intro.txt:3: warning: bytes that are not UTF-8 show as \"?\"\n"},
  };
  for (const Case& c : kCases) {
    CheckRun run = check(std::string(c.course) + "/subject.dat");
    EXPECT_EQ(run.status, 0) << c.course;
    EXPECT_EQ(diagnosticsOf(run), c.diagnostics) << c.course;
  }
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
