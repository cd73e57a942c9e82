// The course checker over a course one of whose files holds the fuzzer's bytes: it reports and
// goes on, and no control byte of any file reaches its output raw.
#include <array>
#include <sstream>
#include <string>

#include "check/course_check.h"
#include "fuzz_course.h"
#include "fuzz_program.h"
#include "fuzz_targets.h"

namespace coursh::fuzz {
namespace {

void checkPrintable(const std::string& output) {
  for (char c : output) {
    unsigned char byte = static_cast<unsigned char>(c);
    check((byte >= 32 && byte != 127) || c == '\n', "no control byte in the checker's output");
  }
}

}  // namespace

void fuzzCheck(std::string_view bytes) {
  if (bytes.empty()) return;
  runInDirectory(courseWithFile(bytes), [](const std::filesystem::path&) {
    const std::vector<std::string> subjects = {"subject.dat"};
    std::ostringstream out;
    std::ostringstream err;
    int status = runCourseCheck(subjects, out, err);
    check(status >= 0 && status <= 2, "the checker's status is 0, 1 or 2");
    checkPrintable(out.str());
    checkPrintable(err.str());
  });
}

}  // namespace coursh::fuzz
