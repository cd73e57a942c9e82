// The harness itself: a program on the headless console in its own directory.
#include <gtest/gtest.h>

#include "support/test_program.h"

namespace coursh::testing {
namespace {

TEST(TestProgramTest, WorksInItsOwnDirectory) {
  TestProgram test;
  test.writeFile("a.txt", "hello\r\n");
  EXPECT_TRUE(test.fileExists("a.txt"));
  EXPECT_EQ(test.readFile("a.txt"), "hello\r\n");
}

}  // namespace
}  // namespace coursh::testing
