// The teacher's report over logs a learner may have planted: a FIFO or a device among good logs
// never holds the report, and the good logs named before it reach the reader even through a pipe;
// a tree too deep to name is said to be so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "faults/course_files.h"
#include "support/coursh_process.h"

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

TEST(ReportFaultsTest, AFifoOrADeviceAmongTheLogsIsNamedAndSkipped) {
  struct Case {
    const char* what;
    void (*plant)(const std::string& path);
  };
  const Case kCases[] = {
      {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }},
      {"link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
      {"/dev/null itself", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CourseDirectory course;
    course.write("a/USER.DAT", kActivityStart);
    course.write("b/USER.DAT", kActivityStart);
    fs::create_directory(course.path() + "/bad");
    std::string bad = "bad/USER.DAT";
    if (c.plant != nullptr) {
      c.plant(course.path() + "/" + bad);
    } else {
      bad = "/dev/null";
    }
    // Through a pipe, as a teacher pipes a report into less: the output is not held back.
    ProcessResult result =
        course.run("set -o pipefail; timeout 20 \"$COURSH\" --report --format csv a/USER.DAT " +
                   bad + " b/USER.DAT | cat");
    EXPECT_EQ(result.status, 1) << "124 is the watchdog";
    EXPECT_EQ(result.err, "coursh: cannot read the log '" + bad + "': not a regular file\n");
    EXPECT_NE(result.out.find("\na/USER.DAT,"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\nb/USER.DAT,"), std::string::npos) << result.out;
  }
}

// A class directory whose tree goes deeper than a path may be long: the report names what it
// could not look at and ends with status 1, never "no logs" and success.
TEST(ReportFaultsTest, ALogDeeperThanAPathMayBeIsNamedNotPassedOver) {
  CourseDirectory course;
  ProcessResult made = course.run(
      "name=$(printf 'd%.0s' $(seq 200)); mkdir class; cd class\n"
      "for i in $(seq 25); do mkdir $name && cd $name || exit 1; done\n"
      "printf 'starting      02-01-1994    13:45:00\\r\\n' >USER.DAT");
  ASSERT_EQ(made.status, 0) << made.err;
  ProcessResult result = course.run("exec \"$COURSH\" --report class");
  EXPECT_EQ(result.status, 1) << result.out;
  EXPECT_EQ(result.err.find("no logs"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("': File name too long\n"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace coursh::testing
