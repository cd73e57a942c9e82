// How the checker follows a course: each file once, the function keys, what a sequence or a
// question makes reachable, the settings that stop the program, and escaped messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "check/course_check.h"
#include "services/music/music_string.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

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
// After the lines of a subject: note lines that name no function key the course leaves unbound.
const std::string kQuietNotes = "menu.notes1\r\nmenu.notes2\r\n";

// A file that is there is checked once; one that cannot be opened is named at every line that
// names it, so an author who mends one reference does not ship the other.
TEST(CourseWalkTest, ChecksEachFileOnceAndFollowsTheFunctionKeys) {
  TestProgram test;
  test.writeFile("subject.dat", crlfLines({"start menu main.mnu", "f1file menu main.mnu",
                                           "f4file text gone.txt", "menu.notes2 F4 - GONE"}));
  test.writeFile("main.mnu",
                 kMenuHead + crlfLines({"A", "text,a.txt", "Again", "text,a.txt", "Home",
                                        "menu,main.mnu", "Missing twice", "music,x.mus", "Again",
                                        "music,x.mus", "Leave", "quit,now", "Leave", "quit,quit"}));
  test.writeFile("a.txt", "text\r\n");
  int status = 0;
  EXPECT_EQ(checkHere(&status),
            "subject.dat:3: error: text file \"gone.txt\" cannot be found\n"
            "main.mnu:10: error: music file \"x.mus\" cannot be found\n"
            "main.mnu:12: error: music file \"x.mus\" cannot be found\n"
            "3 files checked, 3 errors, 0 warnings\n");
  EXPECT_EQ(status, 1);
}

// However the reference is spelt: each spelling is named as written, at its own line, in every
// kind of file that can be missing.
TEST(CourseWalkTest, NamesEveryReferenceToAMissingFileHoweverSpelt) {
  TestProgram test;
  std::filesystem::create_directory(test.directory() + "/sub");
  test.writeFile("subject.dat", crlfLines({"start menu main.mnu"}) + kQuietNotes);
  test.writeFile(
      "main.mnu",
      kMenuHead + crlfLines({"A", "text,gone.txt", "B", "text,.\\gone.txt", "C", "text,sub\\x.txt",
                             "D", "text,sub/x.txt", "E", "qamc,q.qam", "F", "qamc,./q.qam", "G",
                             "qamc,q.qam", "H", "menu,m.mnu", "I", "menu,M.MNU"}));
  EXPECT_EQ(checkHere(),
            "main.mnu:4: error: text file \"gone.txt\" cannot be found\n"
            "main.mnu:6: error: text file \".\\gone.txt\" cannot be found\n"
            "main.mnu:8: error: text file \"sub\\x.txt\" cannot be found\n"
            "main.mnu:10: error: text file \"sub/x.txt\" cannot be found\n"
            "main.mnu:12: error: question file \"q.qam\" cannot be found\n"
            "main.mnu:14: error: question file \"./q.qam\" cannot be found\n"
            "main.mnu:16: error: question file \"q.qam\" cannot be found\n"
            "main.mnu:18: error: menu file \"m.mnu\" cannot be found\n"
            "main.mnu:20: error: menu file \"m.mnu\" cannot be found\n"
            "2 files checked, 9 errors, 0 warnings\n");
}

TEST(CourseWalkTest, FollowsWhatTheLearnerCanReach) {
  TestProgram test;
  test.writeFile("subject.dat", crlfLines({"start menu main.mnu"}) + kQuietNotes);
  // In a sequence the text reader offers no jump words, and a "sequence" answer no more
  // information; a question's jump file matters only when an answer offers more.
  test.writeFile(
      "main.mnu",
      kMenuHead + crlfLines({"Tour", "sequence,tour.seq", "Read", "text,a.txt,a.jmp", "Plain quiz",
                             "qamc,plain.qam,plain.jmp", "Menu more", "qamc,menu.qam,menu.jmp",
                             "Sequence more", "qamc,seq.qam,seqmore.jmp"}));
  test.writeFile("tour.seq", crlfLines({"text,a.txt,a.jmp", "qamc,seq.qam,seqmore.jmp",
                                        "menu,main.mnu", "text,b.txt"}));
  test.writeFile("a.txt", "text\r\n");
  test.writeFile("plain.qam", crlfLines({"Q", "/answer", "A"}));
  test.writeFile("menu.qam", crlfLines({"Q", "/answer", "A", "/more", "menu,main.mnu,x", "more"}));
  test.writeFile("seq.qam",
                 crlfLines({"Q", "/answer", "A", "/more", "sequence,tour.seq,x", "more"}));
  EXPECT_EQ(checkHere(),
            "main.mnu:6: warning: jump file \"a.jmp\" cannot be found\n"
            "main.mnu:12: warning: jump file \"seqmore.jmp\" cannot be found\n"
            "tour.seq:4: warning: the steps after the menu on line 3 are never carried out\n"
            "7 files checked, 0 errors, 3 warnings\n");
}

TEST(CourseWalkTest, ReportsTheSequenceLinesThatAreNeverUsed) {
  TestProgram test;
  test.writeFile("subject.dat", crlfLines({"start sequence long.seq"}) + kQuietNotes);
  std::string steps = crlfLines({"sequence,other.seq"});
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
  test.writeFile(
      "subject.dat",
      crlfLines({"start menu main.mnu", "dospath =x", "color.text.f 99999", "color.text.j 40",
                 "color.menu.j 99", "color.shel.b 30", "monochrome", "color.quit.b 16"}) +
          kQuietNotes);
  test.writeFile("main.mnu", kMenuHead);
  EXPECT_EQ(checkHere(),
            "subject.dat:2: error: \"dospath\" takes NAME=VALUE, and \"=x\" names nothing "
            "before its \"=\": the program stops here with \"Illegal function call\"\n"
            "subject.dat:3: error: the program stops here with \"Overflow\"\n"
            "subject.dat:8: error: colour 16 of \"color.quit.b\" would be refused by the console\n"
            "2 files checked, 3 errors, 0 warnings\n");
}

TEST(CourseWalkTest, WorksInTheDirectoryTheSubjectNames) {
  TestProgram test;
  test.writeFile("course/subject.dat",
                 crlfLines({"start menu main.mnu", "directory lessons"}) + kQuietNotes);
  test.writeFile("course/lessons/main.mnu", kMenuHead + crlfLines({"Read", "text,missing.txt"}));
  const std::vector<std::string> subjects = {"course/subject.dat"};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runCourseCheck(subjects, out, err), 1);
  EXPECT_EQ(out.str(),
            "course/lessons/main.mnu:4: error: text file \"missing.txt\" cannot be found\n"
            "2 files checked, 1 error, 0 warnings\n");

  test.writeFile("subject.dat",
                 crlfLines({"start menu main.mnu", "directory nowhere"}) + kQuietNotes);
  test.writeFile("main.mnu", kMenuHead);
  EXPECT_EQ(
      checkHere(),
      "subject.dat:2: warning: directory \"nowhere\" cannot be found; files are looked for here\n"
      "2 files checked, 0 errors, 1 warning\n");
}

TEST(CourseWalkTest, EscapesWhatTheFilesHoldAndNamesLineFeedFiles) {
  TestProgram test;
  test.writeFile("subject.dat", crlfLines({"start menu main.mnu"}) + kQuietNotes);
  test.writeFile("main.mnu",
                 kMenuHead + crlfLines({"Odd", "t\x1b[2Jxt,a.txt", "Unix", "text,unix.txt"}));
  test.writeFile("unix.txt", "one\ntwo\n");
  EXPECT_EQ(checkHere(),
            "main.mnu:4: error: unknown kind \"t\\x1b[2jxt\"\n"
            "unix.txt:1: warning: a line ends in LF alone: the program reads on to the next CR LF "
            "as one line\n"
            "3 files checked, 1 error, 1 warning\n");
}

TEST(CourseWalkTest, NoteLinesAndFunctionKeysAgree) {
  TestProgram test;
  // F2 is bound and named; F1 is named and unbound, F8 named with the notes off, F12 has no use;
  // the default fourth note "F10- QUIT" names F10 alone.
  test.writeFile("subject.dat",
                 crlfLines({"start menu main.mnu", "user.notes off", "f2file menu main.mnu",
                            "menu.notes1 PRESS F1 - HELP   F2 - MAIN", "menu.notes2 F8 - NOTE",
                            "menu.notes3 F12 - MORE"}));
  test.writeFile("main.mnu", kMenuHead);
  EXPECT_EQ(checkHere(),
            "subject.dat:4: warning: note line 1 names F1, but no \"f1file\" line binds it\n"
            "subject.dat:5: warning: note line 2 names F8, but \"user.notes off\" turns the notes "
            "off\n"
            "subject.dat:6: warning: note line 3 names F12, but coursh gives that key no use\n"
            "2 files checked, 0 errors, 3 warnings\n");
}

TEST(CourseWalkTest, CommandsCutFromTheirFixedColumn) {
  TestProgram test;
  // On a binding line the command is taken from the 14th character, which is the separator
  // after "shellp" only when every separator before it is one blank.
  test.writeFile("subject.dat",
                 crlfLines({"start menu main.mnu", "f1file shellp menu.exe", "f2file  shellp dir",
                            "f3file shellp,date", "menu.notes1 F1 F2 F3"}) +
                     "menu.notes2\r\n");
  test.writeFile("main.mnu",
                 kMenuHead + crlfLines({"Good", "shellp,ls -l", "Tour", "sequence,t.seq"}));
  test.writeFile("t.seq", crlfLines({"shellp,,ls", "menu,main.mnu"}));
  EXPECT_EQ(
      checkHere(),
      "subject.dat:3: warning: the command is cut from a fixed column of the line and runs as "
      "\"p dir\", not as \"dir\": write the words up to the command with one blank after "
      "each\n"
      "subject.dat:4: warning: the command is cut from a fixed column of the line and runs as "
      "\",date\", not as \"date\": write the words up to the command with one blank after "
      "each\n"
      "t.seq:1: warning: the command is cut from a fixed column of the line and runs as "
      "\",ls\", not as \"ls\": write the words up to the command with one blank after each\n"
      "3 files checked, 0 errors, 3 warnings\n");
}

TEST(CourseWalkTest, EveryPageBreakThatShowsAnEmptyPage) {
  TestProgram test;
  test.writeFile("subject.dat", crlfLines({"start menu main.mnu"}) + kQuietNotes);
  test.writeFile("main.mnu", kMenuHead + crlfLines({"Read", "text,a.txt,x"}));
  std::string text = crlfLines({"/page", "one", "/page", "/page"});
  for (int i = 0; i < 21; ++i) text += "line\r\n";
  // A page of 21 lines and its "/page" are as they should be.
  text += crlfLines({"/page", "last"});
  test.writeFile("a.txt", text);
  EXPECT_EQ(checkHere(),
            "a.txt:1: warning: \"/page\" at the top of a page gives an empty page\n"
            "a.txt:4: warning: \"/page\" at the top of a page gives an empty page\n"
            "3 files checked, 0 errors, 2 warnings\n");
}

TEST(CourseWalkTest, FollowsTheItemsOfEachMoreLine) {
  TestProgram test;
  test.writeFile("subject.dat", crlfLines({"start menu main.mnu"}) + kQuietNotes);
  test.writeFile("main.mnu", kMenuHead + crlfLines({"Quiz", "qamc,q.qam,q.jmp"}));
  test.writeFile("q.jmp", crlfLines({"Back", "menu,main.mnu"}));
  // A quoted item keeps its comma; a fourth item is read as the line after the items, and a
  // "/more" taken as an item is no "/more" of its own.
  test.writeFile("q.qam", crlfLines({"Q", "/answer", "A", "/more", "text,\"a, b.txt\",x", "more",
                                     "/answer", "B", "/more", "text,b.txt,x,more", "/answer", "C",
                                     "/more", "/answer", "/more", "x"}));
  EXPECT_EQ(checkHere(),
            "q.qam:10: warning: the item line after \"/more\" holds more than 3 items (kind, "
            "file, extra): the rest of it is shown as a line of the answer\n"
            "q.qam:13: error: \"/more\" needs an item line of kind, file and extra and one line "
            "more, and the file ends before them: the program stops with \"Input past end of "
            "file\"\n"
            "3 files checked, 1 error, 1 warning\n");
}

TEST(CourseWalkTest, LabelsOfAUtf8CourseAreCountedInCharacters) {
  TestProgram test;
  test.writeFile("subject.dat", crlfLines({"start menu main.mnu", "encoding utf-8"}) + kQuietNotes);
  std::string wide;
  for (int i = 0; i < 75; ++i) wide += "\xc3\xa9";
  test.writeFile("main.mnu", kMenuHead + crlfLines({wide, "x", wide + "e", "x"}));
  EXPECT_EQ(checkHere(),
            "main.mnu:5: warning: the label does not fit beside its letter (76 characters, at most "
            "75)\n"
            "2 files checked, 0 errors, 1 warning\n");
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
