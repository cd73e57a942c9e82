// The teacher's report over logs a learner may have planted: a FIFO or a device among good logs
// never holds the report, and the good logs named before it reach the reader even through a pipe.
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

}  // namespace
}  // namespace coursh::testing
