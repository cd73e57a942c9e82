// Where the running program lies, from the path of its own binary.
#include "services/system/program_place.h"

#include <system_error>

namespace coursh {

std::filesystem::path ownBinaryPath() {
  std::error_code failed;
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return {};
  return binary;
}

bool isInstalledBinary(const std::filesystem::path& binary) {
  std::error_code ignored;
  return std::filesystem::is_directory(
      binary.parent_path().parent_path() / "share" / "doc" / "coursh", ignored);
}

bool runsFromBuild() {
  const std::filesystem::path binary = ownBinaryPath();
  return !binary.empty() && !isInstalledBinary(binary);
}

}  // namespace coursh
