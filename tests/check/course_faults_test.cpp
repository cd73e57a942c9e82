// coursh --check on the small courses of support/fault_courses.h, each with one fault: every row
// gives its messages and its status, and a summary that counts them. The courses used by other
// tests as well keep their folders under fixtures/check (course_check_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "check/course_check.h"
#include "support/fault_courses.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// Every line of the output but the summary at its end.
std::string diagnosticsOf(const std::string& out) {
  // The search starts at the character before the final line feed, so it finds the line feed that
  // ends the last message, and the cut falls just after it. When the summary is the sole line,
  // nothing is found: npos + 1 wraps around to 0 and the result is empty.
  return out.substr(0, out.rfind('\n', out.size() - 2) + 1);
}

// "N errors, M warnings" as the summary says it of the lines that hold ": error: " and
// ": warning: ".
std::string countsOf(const std::string& diagnostics) {
  int errors = 0;
  int warnings = 0;
  std::istringstream lines(diagnostics);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(": error: ") != std::string::npos) ++errors;
    if (line.find(": warning: ") != std::string::npos) ++warnings;
  }
  const auto counted = [](int count, const std::string& what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
  };
  return counted(errors, "error") + ", " + counted(warnings, "warning");
}

TEST(CourseFaultsTest, EachFaultGivesItsMessageAtItsLine) {
  TestProgram test;
  for (const FaultCourse& c : faultCourses()) {
    writeFaultCourse(test.directory(), c);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCourseCheck({std::string(c.course) + "/subject.dat"}, out, err);
    EXPECT_EQ(status, c.status) << c.course;
    EXPECT_EQ(err.str(), "") << c.course;
    EXPECT_EQ(diagnosticsOf(out.str()), c.diagnostics) << c.course;
    EXPECT_TRUE(out.str().ends_with(" checked, " + countsOf(c.diagnostics) + "\n"))
        << c.course << ": " << out.str();
  }
}

}  // namespace
}  // namespace coursh::testing
