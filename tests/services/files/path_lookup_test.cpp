// Authors' names on a case-sensitive file system: separators, drives, and the case of each part.
#include "services/files/path_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "program/change_location.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// The name is only rewritten as text, with no look at the disk. A drive is one letter and a colon,
// so "1:x" stays whole. Dropping it does not make a name absolute: "D:sub/a.txt" stays relative,
// and "c:" alone leaves nothing.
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
  // Parts are matched from left to right, and from the first one that fails the rest keeps the
  // case it was asked in. So "lessons\\nowhere\\a.txt" still gets its "Lessons", and a file used
  // as a directory stays "intro.txt" although Intro.TXT is there. A missing last part alone leaves
  // directoryFound true, which a file about to be created needs. Doubled and trailing separators
  // vanish, while "." and ".." stay.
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
  // No file has exactly this name, so byte order decides: capitals sort before small letters,
  // which puts "MENU.MNU" ahead of "Menu.Mnu" and "menu.mnu".
  EXPECT_EQ(lookupPath("MENU.mnu").path, "MENU.MNU");
}

TEST(PathLookupTest, TakesAbsolutePathsFromTheRoot) {
  TestProgram test;
  test.writeFile("Deep/File.Txt", "x");
  // Without its leading slash the directory can follow "c:\\" with a single separator.
  std::string root = std::filesystem::path(test.directory()).relative_path().string();
  std::string dosName = "c:\\" + root + "\\DEEP\\file.txt";
  PathLookup lookup = lookupPath(dosName);
  EXPECT_TRUE(lookup.found);
  EXPECT_EQ(lookup.path, test.directory() + "/Deep/File.Txt");
  // The root has no parts to match and still counts as found.
  EXPECT_TRUE(lookupPath("\\").found);
}

TEST(DirectoryNamesTest, RemembersADirectoryAndReadsItAgainWhenANameIsMissing) {
  TestProgram test;
  test.writeFile("COURSE/INTRO.TXT", "x");
  test.writeFile("COURSE/MAIN.MNU", "x");
  DirectoryNames names;
  EXPECT_FALSE(names.lookup("course/intro.txt").remembered);
  // This name was never asked for, yet it is remembered: the first lookup kept the names of the
  // whole directory.
  PathLookup again = names.lookup("course/main.mnu");
  EXPECT_TRUE(again.remembered);
  EXPECT_EQ(again.path, "COURSE/MAIN.MNU");
  // Written since the directory was read: the miss reads it again.
  test.writeFile("COURSE/NEW.TXT", "x");
  EXPECT_EQ(names.lookup("course/new.txt").path, "COURSE/NEW.TXT");
  EXPECT_FALSE(names.lookup("course/gone.txt").found);
  // An exact name is taken as it stands, whatever is remembered.
  test.writeFile("COURSE/main.mnu", "x");
  // The names held were read before this file was written and offer only MAIN.MNU, so the exact
  // name has to be checked on the disk first.
  EXPECT_EQ(names.lookup("course/main.mnu").path, "COURSE/main.mnu");
  names.forget();
  EXPECT_FALSE(names.lookup("course/intro.txt").remembered);
}

TEST(DirectoryNamesTest, AFileRenamedSinceItWasRememberedStillOpens) {
  TestProgram test;
  test.writeFile("A.TXT", "first\r\n");
  test.writeFile("B.TXT", "x");
  // Opening the file once leaves A.TXT among the remembered names, which the rename below makes
  // stale.
  test.files.openForReading("a.txt", kContentChannel);
  test.files.closeChannel(kContentChannel);
  std::filesystem::rename(std::filesystem::path(test.directory()) / "A.TXT",
                          std::filesystem::path(test.directory()) / "A.Txt");
  // Shows that the stale name is still held, so the next open really has to recover from it.
  EXPECT_TRUE(test.files.names().lookup("a.txt").remembered);
  test.files.openForReading("a.txt", kContentChannel);
  EXPECT_EQ(test.files.readLine(kContentChannel), "first");
  test.files.closeChannel(kContentChannel);
}

TEST(DirectoryNamesTest, ACommandOrAChangeOfDirectoryForgetsEveryName) {
  TestProgram test;
  test.writeFile("SUB/A.TXT", "x");
  test.writeFile("B.TXT", "x");
  // Fills the memory first; otherwise the check after the command would pass without anything
  // being forgotten.
  test.files.names().lookup("b.txt");
  runCommand(test.program, "mv B.TXT C.TXT");
  EXPECT_FALSE(test.files.names().lookup("b.txt").remembered);
  // Fills it again, so that the change of directory has names to forget too.
  test.files.names().lookup("b.txt");
  test.program.state.targetDirectory = "sub";
  changeLocation(test.program);
  // Relative names now mean SUB: nothing of the directory above may answer for it.
  PathLookup inSub = test.files.names().lookup("a.txt");
  EXPECT_TRUE(inSub.found);
  EXPECT_FALSE(inSub.remembered);
  EXPECT_FALSE(test.files.names().lookup("b.txt").found);
}

}  // namespace
}  // namespace coursh::testing
