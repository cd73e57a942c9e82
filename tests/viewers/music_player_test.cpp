// The music player on the recording sink: the lines a file plays, the two trail records around
// them, the settings carried from one file to the next, and a refused line, also in a whole run.
#include "viewers/music_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "startup/start_up.h"
#include "support/failure_of.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// GoogleTest builds a new fixture for each test, so music settings carry over only between plays
// inside one test.
class MusicPlayer : public ::testing::Test {
 protected:
  void play(const std::string& file) { playMusicFile(test.program, file); }
  long count(const std::string& line) const {
    std::vector<std::string> lines = test.trace.lines();
    return std::count(lines.begin(), lines.end(), line);
  }

  TestProgram test;
};

TEST_F(MusicPlayer, PlaysTheFirst255LinesBetweenTwoTrailRecords) {
  std::string lines;
  // The 45 lines past the limit play D, which would sound as 1175 instead of 1047, so a cut made
  // too late shows in the second count.
  for (int i = 1; i <= 300; ++i) lines += i <= 255 ? "ML C\r\n" : "ML D\r\n";
  // Written in capitals and opened in small letters: the file is found regardless of case, and the
  // trail keeps the name as it was asked for.
  test.writeFile("TUNE.MUS", lines);
  play("tune.mus");
  EXPECT_EQ(count("tone 1047 200"), 255);
  EXPECT_EQ(count("tone 1175 200"), 0);

  const ProgramState& state = test.program.state;
  EXPECT_EQ(trailActions(state),
            (std::vector<Action>{{"music", "tune.mus", ""}, {"music", "RETURN", ""}}));
  EXPECT_EQ(state.trailAction, (Action{"music", "RETURN", ""}));
  EXPECT_FALSE(test.files.isOpen(kContentChannel));
}

TEST_F(MusicPlayer, AnEmptyFilePlaysNothingAndStillRecordsBoth) {
  test.writeFile("quiet.mus", "");
  play("quiet.mus");
  EXPECT_TRUE(test.trace.lines().empty());
  EXPECT_EQ(test.program.state.trailCount, 2);
}

TEST_F(MusicPlayer, TheNextFileStartsWhereTheLastLeftOff) {
  // The second line sounds nothing; it leaves octave 2 and tempo 200 behind for second.mus.
  test.writeFile("first.mus", "ML O3 C\r\nO2 T200\r\n");
  test.writeFile("second.mus", "C\r\n");
  play("first.mus");
  play("second.mus");
  // O3 C is 523 and O2 C is half of that, 262. The length drops with the tempo, from the default
  // 120 to 200: 200 x 120 / 200 = 120.
  std::vector<std::string> expected = {"tone 523 200", "tone 262 120"};
  EXPECT_EQ(test.trace.lines(), expected);
}

TEST_F(MusicPlayer, ARefusedLineStopsTheFileAfterWhatCameBefore) {
  test.writeFile("bad.mus", "ML C\r\nD X\r\nE\r\n");
  EXPECT_EQ(failureOf([&] { play("bad.mus"); }), kIllegalFunctionCall);
  // The D stands before the X in the refused line and still does not sound: a line is refused as a
  // whole, before its first note.
  std::vector<std::string> expected = {"tone 1047 200"};
  EXPECT_EQ(test.trace.lines(), expected);
  // The start record stands alone, since RETURN is recorded only when the file has played through.
  // The channel is closed on this way out too.
  EXPECT_EQ(test.program.state.trailCount, 1);
  EXPECT_FALSE(test.files.isOpen(kContentChannel));
}

TEST_F(MusicPlayer, AMissingFileIsNotFound) {
  EXPECT_EQ(failureOf([&] { play("none.mus"); }), kFileNotFound);
}

TEST(MusicInARun, ARefusedLineEndsTheRunWithEveryLogRecordKept) {
  TestProgram test(keys("a"));
  test.writeFile("SUBJECT.DAT", "start,menu,main.mnu\r\n");
  // Two heading lines come first, then pairs of title and action, so the key "a" picks "A tune".
  test.writeFile("main.mnu", "Music\r\nof the spheres\r\nA tune\r\nmusic,tune.mus\r\n");
  test.writeFile("tune.mus", "ML C\r\nC,D\r\nE\r\n");
  int status = 0;
  ASSERT_TRUE(test.runUntilEnd(runProgram, &status));
  EXPECT_EQ(status, 1);
  std::vector<std::string> expected = {"tone 1047 200", "fatal Illegal function call"};
  EXPECT_EQ(test.trace.lines(), expected);
  EXPECT_NE(test.screen().find("Illegal function call"), std::string::npos);
  std::string activity = test.readFile("USER.DAT");
  EXPECT_EQ(activity.find("starting "), 0u);
  EXPECT_NE(activity.find("menu          main.mnu"), std::string::npos);
  EXPECT_NE(test.readFile("U-NOTES.DAT").find("NEW START OF APPLICATION"), std::string::npos);
}

}  // namespace
}  // namespace coursh::testing
