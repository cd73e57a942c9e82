// The example course written in UTF-8: the checker finds nothing to report, and every line of its
// main menu shows on the screen as written, each character through its code page 437 glyph.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "check/course_check.h"
#include "startup/start_up.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

const std::string kExample = std::string(COURSH_FIXTURES) + "/../../examples/utf8";

TEST(Utf8CourseTest, TheCheckerReportsNothing) {
  const std::vector<std::string> subjects = {kExample + "/subject.dat"};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runCourseCheck(subjects, out, err), 0);
  EXPECT_TRUE(out.str().ends_with(" files checked, 0 errors, 0 warnings\n")) << out.str();
  EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << out.str();
}

TEST(Utf8CourseTest, TheMainMenuShowsAsWritten) {
  TestProgram test(keys(""), "utf8/subject.dat");
  std::filesystem::copy(kExample, test.directory() + "/utf8",
                        std::filesystem::copy_options::recursive);
  EXPECT_TRUE(test.runUntilEnd(runProgram));
  const std::string menu = test.readFile("utf8/main.mnu");
  auto line = [&](int n) {
    std::size_t at = 0;
    for (int i = 1; i < n; ++i) at = menu.find("\r\n", at) + 2;
    return menu.substr(at, menu.find("\r\n", at) - at);
  };
  EXPECT_EQ(test.row(1), line(1));
  EXPECT_EQ(test.row(2), line(2));
  EXPECT_EQ(test.row(4), " A - " + line(3));
  EXPECT_EQ(test.row(5), " B - " + line(5));
}

}  // namespace
}  // namespace coursh::testing
