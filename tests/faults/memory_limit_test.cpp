// The program under a tight limit of address space (RLIMIT_AS, as `ulimit -v` sets it), where the
// system refuses a thread or an allocation: a run, --check and --report each end with a message
// of their own, never an abort, and a run keeps its records. A headless run's music makes no tone
// thread; the refusal of one is tested beside the queue.
#include <gtest/gtest.h>

#include <string>

#include "faults/course_files.h"
#include "support/coursh_process.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define COURSH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define COURSH_SANITIZED 1
#endif
#endif

namespace coursh::testing {
namespace {

// What bash reports when the binary could not even be loaded under the limit.
constexpr int kNotLoaded = 127;

struct LimitCase {
  const char* what;
  const char* arguments;
};

TEST(MemoryLimitTest, ARefusedThreadOrAllocationEndsWithAMessage) {
#ifdef COURSH_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
#endif
  const LimitCase kCases[] = {
      {"a run that plays music", "--keys 'a' --clock '1994-02-01 13:45:00' --screen - subject.dat"},
      {"--check", "--check subject.dat"},
      {"--report", "--report USER.DAT"},
  };
  for (const LimitCase& c : kCases) {
    bool ran = false;
    for (int megabytes : {6, 8, 10, 12}) {
      SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(megabytes) + " MB");
      CourseDirectory course;
      course.write("subject.dat", "start menu main.mnu\r\n");
      course.write("main.mnu", "MAIN MENU\r\n\r\nA tune\r\nmusic,tune.mus\r\n");
      course.write("tune.mus", "L8 CDE\r\n");
      course.write("USER.DAT", kActivityStart);
      ProcessResult result = course.run("ulimit -v " + std::to_string(megabytes * 1024) +
                                        "; exec \"$COURSH\" " + c.arguments);
      EXPECT_EQ(result.signal, 0);
      if (result.status == kNotLoaded) continue;
      ran = true;
      EXPECT_EQ(result.err.find("terminate"), std::string::npos) << result.err;
      if (result.status != 0) {
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("Out of memory"), std::string::npos) << result.err;
      }
      EXPECT_EQ(course.read("USER.DAT").rfind(kActivityStart, 0), 0u);
    }
    if (!ran) ADD_FAILURE() << c.what << ": the binary could not be loaded under any limit";
  }
}

}  // namespace
}  // namespace coursh::testing
