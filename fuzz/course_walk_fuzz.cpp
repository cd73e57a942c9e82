// The checker against the program: wherever --check finds no error in a course, a learner who
// walks it with any keys never meets a fatal error of the program's reading of its files. Only a
// missing file may stop the walk (a missing jump file is a warning, since it stops the program
// only when opened). The course is the check target's, one file replaced by the input's bytes;
// the keys are drawn from the input too.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/course_check.h"
#include "fuzz_course.h"
#include "fuzz_program.h"
#include "fuzz_targets.h"
#include "services/base/fatal_messages.h"
#include "services/console/key_tokens.h"
#include "startup/start_up.h"

namespace coursh::fuzz {
namespace {

// Keys a learner presses; F9 (a shell) and F10 (the quit screen) are in, the commands they run
// are only recorded.
constexpr std::string_view kLearnerKeys[] = {"a",    "b",     "c",    "d",    "e",    "o",    "p",
                                             "Esc",  "Enter", "PgDn", "PgUp", "Home", "End",  "Up",
                                             "Down", "Right", "F1",   "F2",   "F3",   "F4",   "F8",
                                             "F9",   "F10",   "y",    "n",    "?",    "space"};
constexpr int kKeysPerWalk = 60;

// FNV-1a of the input: the seed of the walk, so a kept input walks the same way every time.
std::uint64_t seedOf(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::vector<Key> walkKeys(std::string_view bytes) {
  std::uint64_t state = seedOf(bytes);
  std::string script;
  for (int i = 0; i < kKeysPerWalk; ++i) {
    // xorshift64
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    if (!script.empty()) script += ",";
    script += kLearnerKeys[state % std::size(kLearnerKeys)];
  }
  KeyScript parsed = parseKeyScript(script);
  check(parsed.error.empty(), "the walk's keys are understood");
  return parsed.keys;
}

bool checkerFindsNoError() {
  const std::vector<std::string> subjects = {"subject.dat"};
  std::ostringstream out;
  std::ostringstream err;
  return runCourseCheck(subjects, out, err) == 0;
}

// The fatal error the walk ended with, or an empty text.
std::string walkCourse(const std::vector<Key>& keys) {
  FuzzProgram fuzz(keys);
  Program& program = fuzz.program;
  program.trace.keepLines(true);
  try {
    runProgram(program);
  } catch (const ProgramEnd&) {
    // Every way out ends here, the fatal error display included.
  }
  program.music.stop();
  program.files.closeAll();
  constexpr std::string_view kFatal = "fatal ";
  for (const std::string& line : program.trace.lines()) {
    if (line.starts_with(kFatal)) return line.substr(kFatal.size());
  }
  return {};
}

}  // namespace

void fuzzCourseWalk(std::string_view bytes) {
  runInDirectory(courseWithFile(bytes), [&](const std::filesystem::path&) {
    if (!checkerFindsNoError()) return;
    const std::string fatal = walkCourse(walkKeys(bytes));
    if (fatal.empty() || fatal == kFileNotFound || fatal == kPathNotFound) return;
    std::fprintf(stderr, "the checker found no error, and the walk stopped with \"%s\"\n",
                 fatal.c_str());
    check(false, "a course the checker passes never stops the program on its files");
  });
}

}  // namespace coursh::fuzz
