// The trail: dumps of 32 entries, the final dump on quitting, and the back-stack with its cut.
#include "logs/trail.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program/program_state.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// 56 dashes span the four 14-column zones (date, time, file and kind) that precede the extra
// field.
const std::string kDumpRule(56, '-');

// Splits at each CR LF and drops it. Text after the last CR LF is not returned but fails the test,
// so a dump must end in a complete line; empty input gives no lines.
std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = 0; (end = bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

// Each test starts with the activity log channel open on USER.DAT, so a dump has somewhere to go.
class TrailTest : public ::testing::Test {
 protected:
  TrailTest() { test.files.openForAppending("USER.DAT", kActivityLogChannel); }

  // Entry n is ("text", "fN.txt", "fN.jmp"), recorded at 13:45:N.
  void record(int n, const char* kind = "text") {
    // The seconds differ from entry to entry, so a dump line can be matched to the entry that made
    // it.
    test.clock.set(ClockReading{1994, 2, 1, 13, 45, n % 60, 0});
    recordTrail(test.program,
                {kind, "f" + std::to_string(n) + ".txt", "f" + std::to_string(n) + ".jmp"});
  }

  // Closes every channel before reading, so a test calls this after its last recording.
  std::vector<std::string> log() {
    test.files.closeAll();
    return linesOf(test.readFile("USER.DAT"));
  }

  static std::string second(int n) { return (n % 60 < 10 ? "0" : "") + std::to_string(n % 60); }

  TestProgram test;
};

// Entries wait in memory until the 32nd, which writes them all and empties the trail: 32 pairs of
// rule and entry plus the begin and end lines make 66.
TEST_F(TrailTest, ThirtySecondEntryWritesADumpOf66Lines) {
  for (int n = 1; n <= 31; ++n) record(n);
  EXPECT_EQ(test.program.state.trailCount, 31);
  // The channel is closed to read the still empty file, then opened again so that the 32nd entry
  // can write its dump.
  test.files.closeChannel(kActivityLogChannel);
  EXPECT_EQ(test.readFile("USER.DAT"), "");
  test.files.openForAppending("USER.DAT", kActivityLogChannel);

  record(32);
  EXPECT_EQ(test.program.state.trailCount, 0);
  std::vector<std::string> lines = log();
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines.front(), "/begin dump/");
  EXPECT_EQ(lines.back(), "/end dump/");
  for (int n = 1; n <= 32; ++n) {
    std::size_t i = static_cast<std::size_t>(2 * n - 1);
    EXPECT_EQ(lines[i], kDumpRule);
    // date zone time zone file zone kind zone extra
    std::string file = "f" + std::to_string(n) + ".txt";
    std::string expected = "02-01-1994    13:45:" + second(n) + "      " + file +
                           std::string(14 - file.size(), ' ') + "text          f" +
                           std::to_string(n) + ".jmp";
    EXPECT_EQ(lines[i + 1], expected) << n;
  }
}

// The trail keeps repeats of one menu, unlike the back-stack. The clock is never set here, so the
// time is the one TestProgram starts with.
TEST_F(TrailTest, MenuEntryColumns) {
  for (int n = 1; n <= 32; ++n) recordTrail(test.program, {"menu", "main.mnu", ""});
  std::vector<std::string> lines = log();
  ASSERT_EQ(lines.size(), 66u);
  // The date in columns 1 to 10, the time from 15, the file from 29, the kind from 43, spaces
  // to 56.
  EXPECT_EQ(lines[2], "02-01-1994    13:45:00      main.mnu      menu          ");
}

TEST_F(TrailTest, FinalDumpAfterFiveWaiting) {
  for (int n = 1; n <= 5; ++n) record(n);
  // A later time tells the quitting entry apart from the fifth, whose fields it copies.
  test.clock.set(ClockReading{1994, 2, 1, 14, 0, 0, 0});
  recordTrailEnd(test.program);
  // Not emptied: the dump was the last thing the trail does.
  EXPECT_EQ(test.program.state.trailCount, 6);
  std::vector<std::string> lines = log();
  // Five waiting entries and the quitting one take two lines each, plus begin and end: 14.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines.front(), "/begin dump/");
  EXPECT_EQ(lines[1], kDumpRule);
  // The kind comes before the file.
  EXPECT_EQ(lines[2], "02-01-1994    13:45:01      text          f1.txt        f1.jmp");
  // The quitting entry repeats the last one with the time of quitting.
  EXPECT_EQ(lines[12], "02-01-1994    14:00:00      text          f5.txt        f5.jmp");
  EXPECT_EQ(lines.back(), "/end dump/");
}

TEST_F(TrailTest, QuittingWithAFullBufferWritesBothDumps) {
  for (int n = 1; n <= 31; ++n) record(n);
  // Raised only before the 32nd entry, so that one call both fills the buffer and ends the trail.
  // The full dump takes 66 lines and empties the buffer, which leaves the final dump just its
  // begin and end lines.
  test.program.state.quitting = true;
  record(32);
  std::vector<std::string> lines = log();
  ASSERT_EQ(lines.size(), 68u);
  EXPECT_EQ(lines[64], "02-01-1994    13:45:32      f32.txt       text          f32.jmp");
  EXPECT_EQ(lines[65], "/end dump/");
  EXPECT_EQ(lines[66], "/begin dump/");
  EXPECT_EQ(lines[67], "/end dump/");
}

// The word "quit" as the current action's file does not end the trail: the entry simply waits in
// the buffer.
TEST_F(TrailTest, AFileNamedQuitIsNoEnd) {
  test.program.state.currentAction = {"qamc", "quit", ""};
  record(1);
  EXPECT_EQ(test.program.state.trailCount, 1);
  EXPECT_EQ(test.readFile("USER.DAT"), "");
}

TEST_F(TrailTest, QuittingDoesNotPushAMenu) {
  test.program.state.quitting = true;
  record(1, "menu");
  EXPECT_EQ(test.program.state.backCount, 0);
}

// Lists the stack from oldest to newest. Entries start at index 1; slot 0 stays an empty Action.
std::vector<std::string> backStackFiles(const ProgramState& state) {
  std::vector<std::string> files;
  for (int i = 1; i <= state.backCount; ++i) files.push_back(state.backStack[i].file);
  return files;
}

// Pushing is a side effect of recording a menu entry, so these tests go through recordTrail.
void pushMenu(TestProgram& test, const std::string& file, const std::string& extra = "") {
  recordTrail(test.program, {"menu", file, extra});
}

// A menu is compared by file with the newest entry alone: a.mnu with another extra is skipped, yet
// a.mnu after b.mnu is pushed again. A text entry is never pushed, whatever its file.
TEST(BackStackTest, OnlyADifferentMenuIsPushed) {
  TestProgram test;
  test.program.state.activityLogOn = false;
  pushMenu(test, "a.mnu");
  pushMenu(test, "a.mnu", "other.jmp");
  pushMenu(test, "b.mnu");
  recordTrail(test.program, {"text", "b.mnu", ""});
  pushMenu(test, "a.mnu");
  EXPECT_EQ(backStackFiles(test.program.state),
            (std::vector<std::string>{"a.mnu", "b.mnu", "a.mnu"}));
  EXPECT_EQ(test.program.state.backStack[0], Action{});
  // With the activity log off nothing is buffered.
  EXPECT_EQ(test.program.state.trailCount, 0);
}

TEST(BackStackTest, ThirtySecondPushKeepsTheNewestTwenty) {
  TestProgram test;
  test.program.state.activityLogOn = false;
  std::vector<std::string> newest;
  for (int n = 1; n <= 32; ++n) {
    pushMenu(test, "m" + std::to_string(n) + ".mnu");
    // 32 pushes less the 20 kept drop m1 to m12, so m13 becomes the oldest.
    if (n > 12) newest.push_back("m" + std::to_string(n) + ".mnu");
  }
  EXPECT_EQ(test.program.state.backCount, 20);
  EXPECT_EQ(backStackFiles(test.program.state), newest);
  // After the cut the stack grows by one again, from 20 to 21, rather than being trimmed at each
  // push.
  pushMenu(test, "m33.mnu");
  EXPECT_EQ(test.program.state.backCount, 21);
}

}  // namespace
}  // namespace coursh::testing
