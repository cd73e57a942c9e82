// The line splitter: fields at runs of blanks and commas, the count, and the fixed tail cuts.
#include "program/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_program.h"

namespace coursh::testing {
namespace {

struct SplitCase {
  std::string line;
  std::vector<std::string> fields;  // fields 1 onwards; the rest must be empty
  int count;
};

const SplitCase kCases[] = {
    {"", {}, 1},
    {"a  b,,c", {"a", "b", "c"}, 3},
    {" a", {"", "a"}, 2},
    {"a,", {"a"}, 2},
    {", ,a", {"", "a"}, 2},
    {"1 2 3 4 5 6 7 8 9 10 11", {"1", "2", "3", "4", "5", "6", "7", "8", "9", ""}, 10},
    {"1,2,3,4,5,6,7,8,9,", {"1", "2", "3", "4", "5", "6", "7", "8", "9", ""}, 10},
    {"START MENU MAIN.MNU", {"start", "menu", "main.mnu"}, 3},
    {"a\tb c", {"a\tb", "c"}, 2},
    {"\xC4\x8E\xE9 X", {"\xC4\x8E\xE9", "x"}, 2},
    {"MENU.NOTES2 Press F5 for the glossary",
     {"menu.notes2", "Press F5 for the glossary", "f5", "for", "the", "glossary"},
     6},
    {"menu.notes1", {"menu.notes1", ""}, 1},
    {"menu.notes4 ", {"menu.notes4", ""}, 2},
    {"shellp copy a.txt, b.txt", {"shellp", "copy a.txt, b.txt", "a.txt", "b.txt"}, 4},
    {"shellp  dir", {"shellp", " dir"}, 2},
    {"shellp", {"shellp", ""}, 1},
    {"SHELLP Copy A B", {"shellp", "copy a b", "a", "b"}, 4},
    {"start shellp menu.exe", {"start", "shellp", "menu.exe"}, 3},
    {"f1file shellp menu.exe", {"f1file", "shellp", " menu.exe"}, 3},
    {"f1file  shellp dir", {"f1file", "shellp", "p dir"}, 3},
};

TEST(LineSplitterTest, SplitsEveryCase) {
  TestProgram test;
  ProgramState& state = test.program.state;
  for (const SplitCase& c : kCases) {
    state.inputLine = c.line;
    state.fields[4] = "left over";
    splitLine(test.program);
    EXPECT_EQ(state.fieldCount, c.count) << c.line;
    for (int i = 1; i <= kSplitFields; ++i) {
      const auto at = static_cast<std::size_t>(i);
      std::string expected = at <= c.fields.size() ? c.fields[at - 1] : "";
      EXPECT_EQ(state.fields[i], expected) << c.line << " field " << i;
    }
  }
}

// The pure splitter that the readers use gives what splitLine leaves in the state.
TEST(LineSplitterTest, TheLineAloneSplitsAsTheProgramDoes) {
  TestProgram test;
  ProgramState& state = test.program.state;
  for (const SplitCase& c : kCases) {
    const SplitLine split = splitFields(c.line);
    state.inputLine = c.line;
    splitLine(test.program);
    EXPECT_EQ(split.fields, state.fields) << c.line;
    EXPECT_EQ(split.fieldCount, state.fieldCount) << c.line;
    EXPECT_EQ(split.rawLine, c.line);
    EXPECT_EQ(split.lowerLine, state.inputLine) << c.line;
  }
}

TEST(LineSplitterTest, FoldsOnlyCapitalLettersAndKeepsTheRawLine) {
  TestProgram test;
  ProgramState& state = test.program.state;
  state.inputLine = "Text,INTRO.TXT @[\xC0\xE0";
  splitLine(test.program);
  EXPECT_EQ(state.rawLine, "Text,INTRO.TXT @[\xC0\xE0");
  EXPECT_EQ(state.inputLine, "text,intro.txt @[\xC0\xE0");
  EXPECT_EQ(state.fields[3], "@[\xC0\xE0");
}

}  // namespace
}  // namespace coursh::testing
