// What a learner's run maps: the coursh program holds neither the checker nor the report (they are
// coursh-tools) nor the C++ streams, whose start-up alone would add half a megabyte to every run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The demangled symbols of a program, as nm lists them.
std::string symbolsOf(const char* program) {
  const std::string command = std::string("nm -C '") + program + "' 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string symbols;
  char buffer[4096];
  for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    symbols.append(buffer, got);
  }
  ::pclose(pipe);
  return symbols;
}

TEST(LearnerProgramTest, CarriesNoAuthorToolsAndNoStreams) {
  const std::string coursh = symbolsOf(COURSH_BINARY);
  const std::string tools = symbolsOf(COURSH_TOOLS_BINARY);
  if (coursh.empty()) GTEST_SKIP() << "nm cannot list the symbols of " << COURSH_BINARY;
  // The tools program has each of them: the names are the ones nm prints.
  // Nor a curses screen: the painter writes the terminal's own strings.
  for (const char* symbol : {"coursh::runCourseCheck", "coursh::runActivityReport",
                             "std::basic_ostream", "std::ios_base::Init", "newterm", "doupdate"}) {
    EXPECT_EQ(coursh.find(symbol), std::string::npos) << symbol << " is in coursh";
  }
  EXPECT_NE(tools.find("coursh::runCourseCheck"), std::string::npos);
  EXPECT_NE(tools.find("std::basic_ostream"), std::string::npos);
}

}  // namespace
