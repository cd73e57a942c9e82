// --check and --report run in the tools program, which coursh finds beside itself or, installed,
// under libexec; without it they fail with a message that names it, and nothing else runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_program.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

TEST(AuthorToolsTest, CourshStartsTheToolsProgramWhereverItIsInstalled) {
  struct Case {
    const char* name;
    const char* toolsPlace;  // under the root; "" for no tools program at all
    int status;
    const char* output;
  };
  const Case kCases[] = {
      {"beside coursh", "bin", 0, "3 files checked, 0 errors"},
      {"installed under libexec", "libexec/coursh", 0, "3 files checked, 0 errors"},
      {"missing", "", 2, "cannot start coursh-tools"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestProgram test;
    const fs::path root = test.directory();
    fs::create_directories(root / "bin");
    fs::copy_file(COURSH_BINARY, root / "bin/coursh");
    if (*c.toolsPlace != '\0') {
      fs::create_directories(root / c.toolsPlace);
      fs::copy_file(COURSH_TOOLS_BINARY, root / c.toolsPlace / "coursh-tools");
    }
    test.writeFile("subject.dat", "start menu main.mnu\r\n");
    test.writeFile("main.mnu", "M\r\nChoose\r\nRead\r\ntext,a.txt\r\n");
    test.writeFile("a.txt", "Hello\r\n");
    const std::string command = "cd '" + root.string() + "' && " + test.ownStateHome() +
                                "bin/coursh --check subject.dat" + " >out.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_NE(test.readFile("out.txt").find(c.output), std::string::npos)
        << test.readFile("out.txt");
  }
}

}  // namespace
}  // namespace coursh::testing
