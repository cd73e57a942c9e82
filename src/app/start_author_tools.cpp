// Starting the tools program for --check and --report. coursh finds it through /proc/self/exe, so
// a checkout's build directory and an installed tree both work, and no other program of the same
// name on PATH can answer in its place.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/author_tools.h"
#include "services/system/program_place.h"

namespace coursh {
namespace {

constexpr const char* kToolsName = "coursh-tools";
// Where the tools program lies from the directory of coursh: beside it in a build tree, under
// libexec in an installed one.
constexpr std::array<const char*, 2> kToolsPlaces = {".", "../libexec/coursh"};

}  // namespace

int startAuthorTools(char** argv) {
  const std::filesystem::path directory = ownBinaryPath().parent_path();
  int error = ENOENT;
  for (const char* place : kToolsPlaces) {
    const std::string path = (directory / place / kToolsName).lexically_normal().string();
    ::execv(path.c_str(), argv);
    error = errno;
  }
  std::fprintf(stderr, "coursh: cannot start %s for --check and --report: %s\n", kToolsName,
               std::strerror(error));
  return 2;
}

}  // namespace coursh
