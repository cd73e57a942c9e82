// The comments window: what drawing it changes, the rows after the eleventh line with its two
// scrolls, its fixed colours, and each typed line as a notes record of its own.
#include "viewers/comments_window.h"

#include <gtest/gtest.h>

#include <string>

#include "logs/log_records.h"
#include "services/console/keys.h"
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

std::string tenEmptyRecords() {
  std::string records;
  for (int i = 0; i < 10; ++i) records += "\r\n";
  return records;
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

// A run that ends while a note line is typed (a signal, the keys run out) keeps the line as it
// stands, edits made; a line with nothing typed yet writes nothing.
TEST(CommentsWindowTest, TheLineBeingTypedWhenTheRunEndsIsKept) {
  struct Case {
    const char* keys;
    std::string notes;
  };
  const Case kCases[] = {
      {"text:one,Enter,text:half a thoughtx,Backspace", "one\r\nhalf a thought\r\n"},
      {"text:one,Enter", "one\r\n"},
      {"text:typed,Esc", ""},
  };
  for (const Case& c : kCases) {
    TestProgram test(keys(c.keys));
    openLogs(test);
    EXPECT_TRUE(test.runUntilEnd(openCommentsWindow)) << c.keys;
    EXPECT_EQ(logBytes(test, "U-NOTES.DAT"), c.notes) << c.keys;
  }
}

// The wait of the screens that answer one key: F8 with the notes log on writes the caller's
// header, opens the window and asks for the screen again, with keyCode as the function-key
// handler leaves it; any other key, F8 with the log off among them, is the caller's to act on.
TEST(CommentsWindowTest, WaitingForAKeyTakesF8AsANote) {
  struct Case {
    const char* keys;
    bool notesLogOn;
    bool forTheCaller;
    Key lastKey;
    int keyCode;
    std::string notes;
  };
  const Case kCases[] = {
      {"F8,text:a note,Enter*11", true, false, extendedKey(kScanF8), kScanF8,
       "HEADER\r\na note\r\n" + tenEmptyRecords()},
      {"F8", false, true, extendedKey(kScanF8), 0, ""},
      {"y", true, true, characterKey('y'), 0, ""},
  };
  for (const Case& c : kCases) {
    TestProgram test(keys(c.keys));
    openLogs(test);
    test.program.state.notesLogOn = c.notesLogOn;
    bool forTheCaller = false;
    EXPECT_FALSE(test.runUntilEnd([&](Program& program) {
      forTheCaller =
          waitForKeyTakingNotes(program, [](Program& p) { writeNotesLine(p, "HEADER"); });
    })) << c.keys;
    EXPECT_EQ(forTheCaller, c.forTheCaller) << c.keys;
    EXPECT_EQ(test.program.state.lastKey, c.lastKey) << c.keys;
    EXPECT_EQ(test.program.state.keyCode, c.keyCode) << c.keys;
    EXPECT_EQ(logBytes(test, "U-NOTES.DAT"), c.notes) << c.keys;
    EXPECT_EQ(test.backend.keysLeft(), 0u) << c.keys;
  }
}

}  // namespace
}  // namespace coursh::testing
