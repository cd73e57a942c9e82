// Where the program lies: an installed binary, whose README is among the documents of its prefix,
// against a build directory in a checkout or outside it.
#include "services/system/program_place.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_program.h"

namespace coursh::testing {
namespace {

struct PlaceCase {
  const char* made;  // a file, or a directory when it ends in "/"
  const char* binary;
  bool installed;
};

const PlaceCase kPlaces[] = {
    {"usr/share/doc/coursh/README.md", "usr/bin/coursh", true},
    {"home/me/.local/share/doc/coursh/", "home/me/.local/bin/coursh", true},
    {"clone/README.md", "clone/build/coursh", false},
    {"clone/README.md", "outside/coursh", false},
    {"usr/share/doc/coursh/README.md", "usr/local/bin/coursh", false},
    {"usr/share/doc/coursh", "usr/bin/coursh", false},
};

TEST(ProgramPlaceTest, AnInstalledBinaryHasItsDocumentsBesideItsBinDirectory) {
  for (const PlaceCase& c : kPlaces) {
    TestProgram test;
    const std::filesystem::path made = c.made;
    if (made.filename().empty()) {
      std::filesystem::create_directories(made);
    } else {
      std::filesystem::create_directories(made.parent_path());
      test.writeFile(c.made, "# coursh\n");
    }
    EXPECT_EQ(isInstalledBinary(test.directory() + "/" + c.binary), c.installed)
        << c.made << ", " << c.binary;
  }
}

}  // namespace
}  // namespace coursh::testing
