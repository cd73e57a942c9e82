// The author's text on the screen: a course of UTF-8 shows each character as its code page 437
// glyph, "?" where there is none, while names and log records keep the files' own bytes; the
// same bytes in a course without the setting show as they always did, byte by byte.
#include "program/author_text.h"

#include <gtest/gtest.h>

#include <string>

#include "services/base/cp437.h"
#include "startup/start_up.h"
#include "support/screen_support.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

TEST(AuthorTextTest, AUtf8CourseShowsEachCharacterAsItsByte) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  };
  const Case kCases[] = {
      {"plain, with a tab\t", "plain, with a tab\t"},
      {"R\xc3\xa9sum\xc3\xa9", "R\x82sum\x82"},
      {"\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 \xe2\x95\x91", "\xda\xc4\xbf \xba"},
      {"\xe2\x98\xba \xc2\xbd \xce\xb1", "\x01 \xab \xe0"},
      // No glyph: a tick, an en dash, a face beyond the basic plane.
      {"\xe2\x9c\x93 \xe2\x80\x93 \xf0\x9f\x99\x82", "? ? ?"},
      // A bullet and a note are drawn by the bell and the carriage return: they cannot be shown.
      {"\xe2\x80\xa2 \xe2\x99\xaa", "? ?"},
      // What is no UTF-8 shows as "?"; the byte order mark shows as nothing.
      {"\xef\xbb\xbfR\x82sum\xe2\x94", "R?sum?"},
  };
  TestProgram test;
  test.program.state.textInUtf8 = true;
  for (const Case& c : kCases) EXPECT_EQ(shownText(test.program.state, c.text), c.shown) << c.text;
  test.program.state.textInUtf8 = false;
  for (const Case& c : kCases) EXPECT_EQ(shownText(test.program.state, c.text), c.text);
}

// The glyph of each byte, as the screen shows a course of code page 437.
std::string glyphsOf(std::string_view bytes) {
  std::string glyphs;
  for (char c : bytes) glyphs += cp437Glyph(static_cast<std::uint8_t>(c));
  return glyphs;
}

const std::string kTitle = "\xe2\x94\x8c\xe2\x94\x80 R\xc3\xa9sum\xc3\xa9 \xe2\x94\x80\xe2\x94\x90";
const std::string kLabel = "Caf\xc3\xa9 \xe2\x9c\x93";
const std::string kNote = "F1 \xe2\x80\x93 na\xc3\xafve";
const std::string kLine =
    "\xe2\x95\x91 Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
    "e \xe2\x95\x91";
const std::string kTextFile = "caf\xc3\xa9.txt";

void writeCourse(const TestProgram& test, bool utf8) {
  test.writeFile("subject.dat", crlfLines({"start menu main.mnu", utf8 ? "encoding UTF-8" : "#",
                                           "menu.notes1 " + kNote}));
  test.writeFile("main.mnu", crlfLines({kTitle, "", kLabel, "text," + kTextFile + ",x"}));
  test.writeFile(kTextFile, crlfLines({kLine}));
}

// Rows 1, 4 and 20 of the main menu, or row 1 of the text after "a".
struct Shown {
  std::string title;
  std::string label;
  std::string note;
};

Shown menuShown(bool utf8) {
  TestProgram test(keys(""), "subject.dat");
  writeCourse(test, utf8);
  EXPECT_TRUE(test.runUntilEnd(runProgram));
  return {test.row(1), test.row(4), test.row(20)};
}

std::string textShown(bool utf8) {
  TestProgram test(keys("a"), "subject.dat");
  writeCourse(test, utf8);
  EXPECT_TRUE(test.runUntilEnd(runProgram));
  return test.row(1);
}

TEST(AuthorTextTest, MenusTextsAndNotesOfAUtf8CourseShowTheirGlyphs) {
  const Shown menu = menuShown(true);
  EXPECT_EQ(menu.title, kTitle);
  EXPECT_EQ(menu.label, " A - Caf\xc3\xa9 ?");
  EXPECT_EQ(menu.note, "F1 ? na\xc3\xafve");
  EXPECT_EQ(textShown(true), kLine);
}

TEST(AuthorTextTest, TheSameBytesWithoutTheSettingShowByteByByte) {
  const Shown menu = menuShown(false);
  EXPECT_EQ(menu.title, glyphsOf(kTitle));
  EXPECT_NE(menu.title.find("R\xe2\x94\x9c\xe2\x8c\x90sum\xe2\x94\x9c\xe2\x8c\x90"),
            std::string::npos);
  EXPECT_EQ(menu.label, " A - " + glyphsOf(kLabel));
  EXPECT_EQ(menu.note, glyphsOf(kNote));
  EXPECT_EQ(textShown(false), glyphsOf(kLine));
}

TEST(AuthorTextTest, NamesAndLogRecordsKeepTheFilesOwnBytes) {
  TestProgram test(keys("a,F8,text:ok,Enter*11"), "subject.dat");
  writeCourse(test, true);
  EXPECT_TRUE(test.runUntilEnd(runProgram));
  test.files.closeAll();
  const std::string notes = test.readFile("U-NOTES.DAT");
  EXPECT_NE(notes.find("TEXT.FILE$ = " + kTextFile), std::string::npos) << notes;
  EXPECT_NE(notes.find("\r\n" + kLine + "\r\n"), std::string::npos) << notes;
  EXPECT_NE(test.readFile("USER.DAT").find("text          " + kTextFile), std::string::npos);
}

}  // namespace
}  // namespace coursh::testing
