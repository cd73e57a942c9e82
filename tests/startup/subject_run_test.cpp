// A whole run on the small subject of the fixtures, headless: start-up, the main loop, menus
// through letters, function keys and step back, with the names on disk in capitals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program/program_state.h"
#include "startup/start_up.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

void copySmallSubject(const TestProgram& test, const std::string& into) {
  fs::path target = fs::path(test.directory()) / into;
  fs::create_directories(target);
  fs::copy(fs::path(COURSH_FIXTURES) / "small", target, fs::copy_options::recursive);
}

TEST(SubjectRunTest, MenusThroughLettersFunctionKeysAndEsc) {
  TestProgram test(keys("a,F2,Esc,Esc,Esc,F1"), "COURSE\\SUBJECT.DAT");
  copySmallSubject(test, "course");
  EXPECT_TRUE(test.runUntilEnd(runProgram));
  EXPECT_EQ(test.row(1), "HELP");
  EXPECT_EQ(test.row(20), "F1 - HELP ON THIS SUBJECT");
  // Main, planets, main, back to planets, back to main, a bell, then help.
  EXPECT_EQ(test.backend.bells(), 1);
  const ProgramState& state = test.program.state;
  // The end of the keys writes the waiting entries out, the last one again marking the end.
  ASSERT_EQ(state.trailCount, 7);
  const char* expected[] = {"main.mnu", "planets.mnu", "main.mnu", "planets.mnu",
                            "main.mnu", "help.mnu",    "help.mnu"};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(state.trail[i].file, expected[i - 1]) << i;

  test.files.closeAll();
  const std::string log = test.readFile("course/USER.DAT");
  EXPECT_TRUE(
      log.starts_with("starting      02-01-1994    13:45:00\r\nmenu          main.mnu      "
                      "\r\n/begin dump/\r\n"))
      << log;
  EXPECT_TRUE(log.ends_with("menu          help.mnu      \r\n/end dump/\r\n")) << log;
  EXPECT_NE(test.readFile("course/U-NOTES.DAT").find("SUBJECT FILE IS course\\subject.dat\r\n"),
            std::string::npos);
}

TEST(SubjectRunTest, SequenceEntryRunsThroughTheMainLoop) {
  TestProgram test(keys("b,Esc"));
  copySmallSubject(test, ".");
  EXPECT_TRUE(test.runUntilEnd(runProgram));
  // The tour shows its text, then hands its menu line to the main loop.
  EXPECT_EQ(test.row(1), "THE PLANETS");
  EXPECT_EQ(test.program.state.textFile, "mars.txt");
  EXPECT_EQ(test.program.state.trail[2].kind, "sequence");
}

}  // namespace
}  // namespace coursh::testing
