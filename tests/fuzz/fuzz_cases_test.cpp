// Every kept input of the fuzz targets, replayed through the same entry points: the seed corpus
// of real files and each input that once found a fault (fuzz/regressions/<target>/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "fuzz_targets.h"

namespace coursh::fuzz {

// Test names and failures show the target by its name (GoogleTest looks for this name).
// NOLINTNEXTLINE(readability-identifier-naming)
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

const fs::path kCases = COURSH_FUZZ_CASES;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed check aborts the run; the file named last is the one that found the fault.
int replay(const FuzzTarget& target, const fs::path& directory) {
  if (!fs::is_directory(directory)) return 0;
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::cout << "replaying " << entry.path().string() << std::endl;
    target.run(bytesOf(entry.path()));
    ++count;
  }
  return count;
}

class FuzzCasesTest : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCasesTest, EveryKeptInputRunsClean) {
  const FuzzTarget& target = GetParam();
  int seeds = replay(target, kCases / "corpus" / std::string(target.name));
  replay(target, kCases / "regressions" / std::string(target.name));
  EXPECT_GT(seeds, 0) << "every target has a seed corpus";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCasesTest,
                         ::testing::ValuesIn(fuzzTargets().begin(), fuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& param) {
                           return std::string(param.param.name);
                         });

// The fuzz build makes a program of each corpus directory, and the kept cases find their target.
TEST(FuzzCasesTest, EveryDirectoryNamesATarget) {
  for (std::string kind : {"corpus", "regressions"}) {
    if (!fs::is_directory(kCases / kind)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCases / kind)) {
      EXPECT_NE(fuzzTargetNamed(entry.path().filename().string()), nullptr) << entry.path();
    }
  }
}

}  // namespace
}  // namespace coursh::fuzz
