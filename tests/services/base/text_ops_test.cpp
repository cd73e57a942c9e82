// The number reader and the text operations, with their refusals.
#include "services/base/text_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "services/base/program_end.h"
#include "support/failure_of.h"

namespace coursh {
namespace {

using coursh::testing::failureOf;

struct NumberCase {
  std::string_view text;
  int value;
};

// Blanks, tabs and line ends are skipped even between digits, so "1 2" reads as 12. Halves go to
// the even neighbour (2.5 gives 2, 3.5 gives 4), while 2.5000001 is past the half and gives 3.
// Reading stops at the first character that does not fit and keeps what came before it: "&18"
// gives 1, because 8 is no octal digit.
const NumberCase kNumbers[] = {
    {"", 0},
    {"abc", 0},
    {"7", 7},
    {"  15 ", 15},
    {"1 2", 12},
    {"\t1\r\n3", 13},
    {"-4", -4},
    {"+4", 4},
    {"- 4", -4},
    {"+-4", 0},
    {"2.5", 2},
    {"3.5", 4},
    {"-2.5", -2},
    {"-3.5", -4},
    {"0.5", 0},
    {"1.5", 2},
    {"2.51", 3},
    {"2.5000001", 3},
    {"2.50000", 2},
    {".7", 1},
    {".05", 0},
    {"12abc", 12},
    {"1.2.3", 1},
    {"1E2", 100},
    {"1e2", 100},
    {"1D2", 100},
    {"25E-1", 2},
    {"35d-1", 4},
    {"1E", 1},
    {"1E+", 1},
    {"3E-400", 0},
    {"0.000001E6", 1},
    {"&H10", 16},
    {"&hff", 255},
    {"&HG", 0},
    {"&O17", 15},
    {"&17", 15},
    {"&18", 1},
    {"&", 0},
    {"&X1", 0},
    {"32767", 32767},
    {"-32768", -32768},
    {"32767.4", 32767},
    {"-32768.5", -32768},
    {"&H7FFF", 32767},
    {"00000000000000000000012", 12},
    {"0", 0},
};

TEST(NumberFromTextTest, ReadsEveryForm) {
  for (const NumberCase& c : kNumbers) {
    EXPECT_EQ(numberFromText(c.text), c.value) << c.text;
  }
}

// The range applies to the rounded value: 32767.5 rounds to 32768 and overflows, while -32768.5 in
// the table above rounds to the even -32768 and fits. &H8000 overflows too and does not wrap to a
// negative number.
TEST(NumberFromTextTest, OverflowsOutsideTheIntegerRange) {
  for (std::string_view text :
       {"32768", "-32769", "32767.5", "-32768.6", "1E5", "1E999999999999",
        "123456789012345678901234567890", "&H8000", "&O100000", "&HFFFFFFFFFFFFFFFFFFFF"}) {
    EXPECT_EQ(failureOf([&] { numberFromText(text); }), kOverflow) << text;
  }
}

// Positions count from 1, and a start past the end gives an empty text, not a refusal.
TEST(TextOpsTest, TakesWhatThereIs) {
  EXPECT_EQ(midText("abcdef", 2, 3), "bcd");
  EXPECT_EQ(midText("abcdef", 5, 10), "ef");
  EXPECT_EQ(midText("abcdef", 7, 1), "");
  EXPECT_EQ(midText("abcdef", 2, 0), "");
  EXPECT_EQ(midText("abcdef", 3), "cdef");
  EXPECT_EQ(midText("abc", 9), "");
  // The characters next to the letter ranges and the bytes of 128 and above keep their value.
  EXPECT_EQ(lowerCase("AbZ@[\xC4"), "abz@[\xC4");
  EXPECT_EQ(upperCase("aBz`{\xE4"), "ABZ`{\xE4");
}

TEST(TextOpsTest, RefusesBadPositionsAndCodes) {
  EXPECT_EQ(failureOf([] { midText("abc", 0, 1); }), kIllegalFunctionCall);
  EXPECT_EQ(failureOf([] { midText("abc", 1, -1); }), kIllegalFunctionCall);
  EXPECT_EQ(failureOf([] { midText("abc", 0); }), kIllegalFunctionCall);
}

}  // namespace
}  // namespace coursh
