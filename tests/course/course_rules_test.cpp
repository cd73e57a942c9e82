// The rules of course/ that every tool shares: which names open the same file, and where a file
// leads (the ways out, the jump rule of a text, the Right arrow of an answer).
#include <gtest/gtest.h>

#include <string>

#include "course/file_identity.h"
#include "course/line_source.h"
#include "course/menu_reader.h"
#include "course/question_reader.h"
#include "course/ways_out.h"

namespace coursh::testing {
namespace {

// A key is lower case with forward slashes, and loses a drive letter, a leading "./" and doubled
// slashes. A ".." cancels the folder before it, so units\a\..\q1.qam becomes units/q1.qam; at the
// start it has nothing to cancel and stays.
TEST(CourseKeyTest, NamesThatOpenOneFileShareTheirKey) {
  struct Case {
    const char* name;
    const char* key;
  } const kCases[] = {
      {"q1.qam", "q1.qam"},
      {"./q1.qam", "q1.qam"},
      {".\\q1.qam", "q1.qam"},
      {"c:q1.qam", "q1.qam"},
      {"C:.\\Q1.QAM", "q1.qam"},
      {"units//Q1.qam", "units/q1.qam"},
      {"units\\a\\..\\q1.qam", "units/q1.qam"},
      {"/abs/Q1.qam", "/abs/q1.qam"},
      {"../up.qam", "../up.qam"},
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(courseKeyOf(c.name), c.key) << c.name;
}

// Letters go to labels, not to ways out: "Nothing" takes B although its action line leads nowhere,
// so "Stars" is entry C. Lines count from 1 and are those of the action, hence 4 for Moon.
TEST(WaysOutTest, MenuEntriesLeadWhereTheirActionLinesSay) {
  MemoryLines lines = MemoryLines::ofLines(
      {"Title", "", "Moon", "text,moon.txt,moon.jmp", "Nothing", "x", "Stars", "menu,stars.mnu"});
  const Menu menu = readMenu(lines).content;
  const std::vector<WayOut> ways = waysOutOf(menu);
  ASSERT_EQ(ways.size(), 2u);
  EXPECT_EQ(ways[0].how, "entry A");
  EXPECT_EQ(ways[0].action, (Action{"text", "moon.txt", "moon.jmp"}));
  EXPECT_EQ(ways[0].line, 4);
  EXPECT_EQ(ways[1].how, "entry C");
  EXPECT_EQ(ways[1].line, 8);
}

TEST(WaysOutTest, ATextOffersJumpWordsOnlyWhenNotGuided) {
  EXPECT_TRUE(textOffersJumpWords("moon.jmp", false));
  EXPECT_FALSE(textOffersJumpWords("moon.jmp", true));
  // An "x" in the place of the jump file means none, just as an empty name does.
  EXPECT_FALSE(textOffersJumpWords("x", false));
  EXPECT_FALSE(textOffersJumpWords("", false));
}

TEST(WaysOutTest, AnAnswerOffersMoreOnlyWithAKindThatLeadsSomewhere) {
  // The last "/answer" matters: "/more" needs one line after its items, or the file ends too
  // early.
  auto questionWith = [](const char* items) {
    MemoryLines lines = MemoryLines::ofLines({"Q?", "/answer", "A", "/more", items, "/answer"});
    return readQuestionFile(lines).content;
  };
  EXPECT_TRUE(questionOffersMore(questionWith("text,more.txt,x"), false));
  EXPECT_FALSE(questionOffersMore(questionWith("menu,main.mnu,x"), false));
  // A sequence counts as more only outside a guided run, which is what the second argument tells.
  EXPECT_TRUE(questionOffersMore(questionWith("sequence,s.seq,x"), false));
  EXPECT_FALSE(questionOffersMore(questionWith("sequence,s.seq,x"), true));
  EXPECT_FALSE(questionOffersMore(questionWith("TEXT,more.txt,x"), false));
}

}  // namespace
}  // namespace coursh::testing
