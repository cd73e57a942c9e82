// coursh --check on small courses under fixtures/check, each made to have just one fault; one with
// a fault in each of five files; a clean course with every kind of file; several subjects in one
// run; and the subject file that cannot be read.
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
      {"music-refused",
       "music-refused/tune.mus:2: error: column 5: the music string is refused from here: "
       "\"XD\"\n"},
      {"colour-refused",
       "colour-refused/subject.dat:2: error: colour 99 of \"color.menu.b\" would be refused by the "
       "console\n"},
      {"command-too-long",
       "command-too-long/main.mnu:4: error: the command is 135 bytes long, longer than 124\n"},
      {"unknown-kind", "unknown-kind/main.mnu:4: error: unknown kind \"txet\"\n"},
      // A "/more" followed by "/answer" is named where it stands, not where the file ends.
      {"question-more-then-answer",
       "question-more-then-answer/water.qam:5: error: \"/more\" needs an item line of kind, file "
       "and extra and one line more, and the file ends before them: the program stops with "
       "\"Input past end of file\"\n"},
      {"command-line-end",
       "command-line-end/main.mnu:4: warning: a line ends in LF alone: the program reads on to "
       "the next CR LF as one line\n"
       "command-line-end/main.mnu:4: error: the command runs on past a line end (a LF without its "
       "CR): only \"echo saved\" is run\n"},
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
      {"answer-key-missing-line",
       "answer-key-missing-line/answer.key:1: warning: no line for the question file \"more.qam\", "
       "which the course reaches: its answers count as neither right nor wrong\n"},
      {"question-phantom-answer",
       "question-phantom-answer/quiz.qam:7: warning: no answer follows the last \"/answer\": "
       "letter C is taken too and shows an empty screen\n"},
      {"menu-one-word-action",
       "menu-one-word-action/main.mnu:6: warning: the action line is the one word \"quit\", which "
       "makes an empty entry: an Action needs a kind and a file (\"quit,x\")\n"},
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
      {"shellp-two-blanks",
       "shellp-two-blanks/main.mnu:4: warning: the command is cut from a fixed column of the line "
       "and runs as \" date\", not as \"date\": write the words up to the command with one blank "
       "after each\n"},
      {"page-after-full-page",
       "page-after-full-page/intro.txt:23: warning: \"/page\" right after a full page of 22 lines "
       "gives an empty page\n"},
      // "F10- QUIT" names F10, which quits, and not F1.
      {"note-names-unbound-key",
       "note-names-unbound-key/subject.dat:2: warning: note line 1 names F5, but coursh gives that "
       "key no use\n"},
      {"bound-key-unnamed",
       "bound-key-unnamed/subject.dat:2: warning: F3 is bound, but no note line names it: the "
       "learner is never told\n"},
      {"item-line-short",
       "item-line-short/water.qam:5: warning: the item line after \"/more\" holds 2 items, not 3 "
       "(kind, file, extra)\n"},
      {"utf8-without-setting",
       "utf8-without-setting/intro.txt:1: warning: the text looks like UTF-8, which shows as code "
       "page 437 characters; write \"encoding utf-8\" in the subject file to show it as UTF-8\n"},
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
  run = checkAll({"file-not-found/subject.dat", "clean/SUBJECT.DAT"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("file-not-found/subject.dat: 2 files checked, 1 error, 0 warnings\n"),
            std::string::npos);
  EXPECT_TRUE(run.out.ends_with("2 subjects: 11 files checked, 1 error, 0 warnings\n"));

  // A subject that cannot be read keeps none of the others from being checked.
  run = checkAll({"nowhere/subject.dat", "file-not-found/subject.dat"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("'nowhere/subject.dat'"), std::string::npos);
  EXPECT_TRUE(run.out.ends_with("2 subjects (1 not read): 2 files checked, 1 error, 0 warnings\n"))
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
