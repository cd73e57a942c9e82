// Authors' names on a case-sensitive file system: separators, drives, and the case of each part.
#include "services/files/path_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_program.h"

namespace coursh::testing {
namespace {

TEST(PathLookupTest, NativePathDropsTheDriveAndTurnsSeparators) {
  EXPECT_EQ(nativePath("c:\\subj\\my.dat"), "/subj/my.dat");
  EXPECT_EQ(nativePath("D:sub/a.txt"), "sub/a.txt");
  EXPECT_EQ(nativePath("c:"), "");
  EXPECT_EQ(nativePath("1:x"), "1:x");
  EXPECT_EQ(nativePath("a\\b/c"), "a/b/c");
}

TEST(PathLookupTest, FindsEachPartWhateverItsCase) {
  TestProgram test;
  test.writeFile("Lessons/Week ONE/Intro.TXT", "x");
  struct Case {
    std::string_view name;
    std::string path;
    bool directoryFound;
    bool found;
  };
  const Case kCases[] = {
      {"lessons\\week one\\intro.txt", "Lessons/Week ONE/Intro.TXT", true, true},
      {"c:LESSONS/WEEK one/INTRO.txt", "Lessons/Week ONE/Intro.TXT", true, true},
      {"lessons\\week one\\new.dat", "Lessons/Week ONE/new.dat", true, false},
      {"lessons\\\\week one\\", "Lessons/Week ONE", true, true},
      {"lessons\\nowhere\\a.txt", "Lessons/nowhere/a.txt", false, false},
      {"lessons\\week one\\intro.txt\\x", "Lessons/Week ONE/intro.txt/x", false, false},
      {"./lessons/../LESSONS", "./Lessons/../Lessons", true, true},
  };
  for (const Case& c : kCases) {
    PathLookup lookup = lookupPath(c.name);
    EXPECT_EQ(lookup.path, c.path) << c.name;
    EXPECT_EQ(lookup.directoryFound, c.directoryFound) << c.name;
    EXPECT_EQ(lookup.found, c.found) << c.name;
  }
}

TEST(PathLookupTest, ExactNameWinsThenTheFirstInByteOrder) {
  TestProgram test;
  test.writeFile("menu.mnu", "lower");
  test.writeFile("MENU.MNU", "upper");
  test.writeFile("Menu.Mnu", "mixed");
  EXPECT_EQ(lookupPath("Menu.Mnu").path, "Menu.Mnu");
  EXPECT_EQ(lookupPath("MENU.mnu").path, "MENU.MNU");
}

TEST(PathLookupTest, TakesAbsolutePathsFromTheRoot) {
  TestProgram test;
  test.writeFile("Deep/File.Txt", "x");
  std::string root = std::filesystem::path(test.directory()).relative_path().string();
  std::string dosName = "c:\\" + root + "\\DEEP\\file.txt";
  PathLookup lookup = lookupPath(dosName);
  EXPECT_TRUE(lookup.found);
  EXPECT_EQ(lookup.path, test.directory() + "/Deep/File.Txt");
  EXPECT_TRUE(lookupPath("\\").found);
}

}  // namespace
}  // namespace coursh::testing
