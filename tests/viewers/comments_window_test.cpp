// The comments window: what drawing it changes, the rows after the eleventh line with its two
// scrolls, its fixed colours, and each typed line as a notes record of its own.
#include "viewers/comments_window.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

constexpr std::string_view kTitle =
    "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<< COMMENTS >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>";

const char* const kWords[] = {"one",   "two",   "three", "four", "five",  "six",
                              "seven", "eight", "nine",  "ten",  "eleven"};

std::string elevenWords() {
  std::string script;
  for (const char* word : kWords) script += std::string("text:") + word + ",Enter,";
  script.pop_back();
  return script;
}

TEST(CommentsWindowTest, DrawingChangesOnlyRows13To24) {
  TestProgram test;
  fillScreen(test);
  // No keys: the window is drawn and the first line is awaited.
  EXPECT_TRUE(test.runUntilEnd(openCommentsWindow));
  for (int row = 1; row <= 12; ++row) EXPECT_EQ(test.row(row), "row " + std::to_string(row));
  EXPECT_EQ(test.row(13), kTitle);
  for (int row = 14; row <= 24; ++row) EXPECT_EQ(test.row(row), "") << row;
  EXPECT_EQ(test.row(25), "row 25");
  EXPECT_EQ(test.console.screen().cursorRow(), 14);
  EXPECT_EQ(test.console.screen().cursorColumn(), 1);
}

TEST(CommentsWindowTest, RowsAfterTheEleventhLine) {
  TestProgram test(keys(elevenWords()));
  openLogs(test);
  ProgramState& state = test.program.state;
  state.colors.textForeground = 12;
  state.colors.menuBackground = 5;
  fillScreen(test);
  EXPECT_FALSE(test.runUntilEnd(openCommentsWindow));
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(test.row(row), "row " + std::to_string(row + 2));
  EXPECT_EQ(test.row(11), kTitle);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(test.row(12 + i), kWords[i]);
  EXPECT_EQ(test.row(22), "eleven");
  EXPECT_EQ(test.row(23), "eleven");
  EXPECT_EQ(test.row(24), "");
  EXPECT_EQ(test.row(25), "row 25");
  EXPECT_EQ(test.console.screen().cell(11, 1).attribute, 0x03);
  EXPECT_EQ(test.console.screen().cell(16, 1).attribute, 0x03);

  std::string expected;
  for (const char* word : kWords) expected += std::string(word) + "\r\n";
  EXPECT_EQ(logBytes(test, "U-NOTES.DAT"), expected);
}

TEST(CommentsWindowTest, ElevenEntersWriteElevenEmptyRecords) {
  TestProgram test(keys("Enter*11"));
  openLogs(test);
  EXPECT_FALSE(test.runUntilEnd(openCommentsWindow));
  std::string expected;
  for (int i = 0; i < 11; ++i) expected += "\r\n";
  EXPECT_EQ(logBytes(test, "U-NOTES.DAT"), expected);
  EXPECT_EQ(test.backend.keysLeft(), 0u);
}

}  // namespace
}  // namespace coursh::testing
