// Where the program lies: a binary of a build directory of a checkout, with README.md one level
// up, against an installed one, whose README is among the documents of its prefix.
#include "services/system/program_place.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_program.h"

namespace coursh::testing {
namespace {

struct PlaceCase {
  const char* readme;  // made as a file, or as a directory when it ends in "/"
  const char* binary;
  bool checkout;
};

const PlaceCase kPlaces[] = {
    {"clone/README.md", "clone/build/coursh", true},
    {"clone/README.md", "clone/build-release/coursh", true},
    {"usr/share/doc/coursh/README.md", "usr/bin/coursh", false},
    {"clone/README.md", "clone/coursh", false},
    {"clone/README.md/", "clone/build/coursh", false},
};

TEST(ProgramPlaceTest, ACheckoutKeepsItsReadmeAboveTheBuildDirectory) {
  for (const PlaceCase& c : kPlaces) {
    TestProgram test;
    const std::filesystem::path readme = c.readme;
    if (readme.filename().empty()) {
      std::filesystem::create_directories(readme);
    } else {
      std::filesystem::create_directories(readme.parent_path());
      test.writeFile(c.readme, "# coursh\n");
    }
    EXPECT_EQ(isCheckoutBinary(test.directory() + "/" + c.binary), c.checkout)
        << c.readme << ", " << c.binary;
  }
}

}  // namespace
}  // namespace coursh::testing
