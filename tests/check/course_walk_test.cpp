// How the checker follows a course: each file once, the function keys, what a sequence or a
// question makes reachable, the settings that stop the program, and escaped messages.
#include <gtest/gtest.h>

#include <sstream>

#include "check/course_check.h"
#include "services/music/music_string.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) bytes += std::string(line) + "\r\n";
  return bytes;
}

// The checker's output for the subject file "subject.dat" of the test's directory.
std::string checkHere(int* status = nullptr) {
  const std::vector<std::string> subjects = {"subject.dat"};
  std::ostringstream out;
  std::ostringstream err;
  int result = runCourseCheck(subjects, out, err);
  if (status != nullptr) *status = result;
  return out.str() + err.str();
}

const std::string kMenuHead = "M\r\nChoose\r\n";

TEST(CourseWalkTest, ChecksEachFileOnceAndFollowsTheFunctionKeys) {
  TestProgram test;
  test.writeFile("subject.dat",
                 crlf({"start menu main.mnu", "f1file menu main.mnu", "f4file text gone.txt"}));
  test.writeFile("main.mnu",
                 kMenuHead + crlf({"A", "text,a.txt", "Again", "text,a.txt", "Home",
                                   "menu,main.mnu", "Missing twice", "music,x.mus", "Again",
                                   "music,x.mus", "Leave", "quit,now", "Leave", "quit,quit"}));
  test.writeFile("a.txt", "text\r\n");
  int status = 0;
  EXPECT_EQ(checkHere(&status),
            "subject.dat:3: error: text file \"gone.txt\" cannot be found\n"
            "main.mnu:10: error: music file \"x.mus\" cannot be found\n"
            "3 files checked, 2 errors, 0 warnings\n");
  EXPECT_EQ(status, 1);
}

TEST(CourseWalkTest, FollowsWhatTheLearnerCanReach) {
  TestProgram test;
  test.writeFile("subject.dat", crlf({"start menu main.mnu"}));
  // In a sequence the text reader offers no jump words, and a "sequence" answer no more
  // information; a question's jump file matters only when an answer offers more.
  test.writeFile(
      "main.mnu",
      kMenuHead + crlf({"Tour", "sequence,tour.seq", "Read", "text,a.txt,a.jmp", "Plain quiz",
                        "qamc,plain.qam,plain.jmp", "Menu more", "qamc,menu.qam,menu.jmp",
                        "Sequence more", "qamc,seq.qam,seqmore.jmp"}));
  test.writeFile("tour.seq", crlf({"text,a.txt,a.jmp", "qamc,seq.qam,seqmore.jmp", "menu,main.mnu",
                                   "text,b.txt"}));
  test.writeFile("a.txt", "text\r\n");
  test.writeFile("plain.qam", crlf({"Q", "/answer", "A"}));
  test.writeFile("menu.qam", crlf({"Q", "/answer", "A", "/more", "menu,main.mnu,x", "more"}));
  test.writeFile("seq.qam", crlf({"Q", "/answer", "A", "/more", "sequence,tour.seq,x", "more"}));
  EXPECT_EQ(checkHere(),
            "main.mnu:6: warning: jump file \"a.jmp\" cannot be found\n"
            "main.mnu:12: warning: jump file \"seqmore.jmp\" cannot be found\n"
            "tour.seq:4: warning: the steps after the menu on line 3 are never carried out\n"
            "7 files checked, 0 errors, 3 warnings\n");
}

TEST(CourseWalkTest, ReportsTheSequenceLinesThatAreNeverUsed) {
  TestProgram test;
  test.writeFile("subject.dat", crlf({"start sequence long.seq"}));
  std::string steps = crlf({"sequence,other.seq"});
  for (int i = 0; i < 69; ++i) steps += "text,a.txt\r\n";
  test.writeFile("long.seq", steps);
  test.writeFile("a.txt", "");
  EXPECT_EQ(checkHere(),
            "long.seq:1: warning: a sequence step before the last is not carried out\n"
            "long.seq:64: error: the last step \"text\" is neither a menu nor a sequence\n"
            "long.seq:65: warning: sequence lines after the 64th are ignored\n"
            "3 files checked, 1 error, 2 warnings\n");
}

TEST(CourseWalkTest, ReportsSettingsThatStopTheProgram) {
  TestProgram test;
  test.writeFile("subject.dat",
                 crlf({"start menu main.mnu", "dospath =x", "color.text.f 99999", "color.text.j 40",
                       "color.menu.j 99", "color.shel.b 30", "monochrome", "color.quit.b 16"}));
  test.writeFile("main.mnu", kMenuHead);
  EXPECT_EQ(checkHere(),
            "subject.dat:2: error: the program stops here with \"Illegal function call\"\n"
            "subject.dat:3: error: the program stops here with \"Overflow\"\n"
            "subject.dat:8: error: colour 16 of \"color.quit.b\" would be refused by the console\n"
            "2 files checked, 3 errors, 0 warnings\n");
}

TEST(CourseWalkTest, WorksInTheDirectoryTheSubjectNames) {
  TestProgram test;
  test.writeFile("course/subject.dat", crlf({"start menu main.mnu", "directory lessons"}));
  test.writeFile("course/lessons/main.mnu", kMenuHead + crlf({"Read", "text,missing.txt"}));
  const std::vector<std::string> subjects = {"course/subject.dat"};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runCourseCheck(subjects, out, err), 1);
  EXPECT_EQ(out.str(),
            "course/lessons/main.mnu:4: error: text file \"missing.txt\" cannot be found\n"
            "2 files checked, 1 error, 0 warnings\n");

  test.writeFile("subject.dat", crlf({"start menu main.mnu", "directory nowhere"}));
  test.writeFile("main.mnu", kMenuHead);
  EXPECT_EQ(
      checkHere(),
      "subject.dat:2: warning: directory \"nowhere\" cannot be found; files are looked for here\n"
      "2 files checked, 0 errors, 1 warning\n");
}

TEST(CourseWalkTest, EscapesWhatTheFilesHoldAndNamesLineFeedFiles) {
  TestProgram test;
  test.writeFile("subject.dat", crlf({"start menu main.mnu"}));
  test.writeFile("main.mnu",
                 kMenuHead + crlf({"Odd", "t\x1b[2Jxt,a.txt", "Unix", "text,unix.txt"}));
  test.writeFile("unix.txt", "one\ntwo\n");
  EXPECT_EQ(checkHere(),
            "main.mnu:4: error: unknown kind \"t\\x1b[2jxt\"\n"
            "unix.txt:1: warning: a line ends in LF alone: the program reads on to the next CR LF "
            "as one line\n"
            "3 files checked, 1 error, 1 warning\n");
}

TEST(CourseWalkTest, MusicRefusalsNameTheCommandThatBreaksTheRules) {
  struct Case {
    std::string_view text;
    std::size_t refusedAt;
  };
  const Case kCases[] = {
      {"CXD", 1},  {"L65 C", 0}, {"T120 B#", 5}, {"MF;", 2},
      {"  O7", 2}, {"C;D", 3},   {"MB MQ", 3},   {"N85", 0},
  };
  for (const Case& c : kCases) {
    MusicState state;
    std::size_t refusedAt = 99;
    bool whole = interpretMusicString(
        c.text, state, [](const ToneEntry&) {}, refusedAt);
    EXPECT_EQ(whole, c.refusedAt == c.text.size()) << c.text;
    EXPECT_EQ(refusedAt, c.refusedAt) << c.text;
  }
}

}  // namespace
}  // namespace coursh::testing
