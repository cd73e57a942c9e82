// Where the running program lies, from the path of its own binary.
#include "services/system/program_place.h"

#include <system_error>

namespace coursh {

bool isCheckoutBinary(const std::filesystem::path& binary) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(binary.parent_path().parent_path() / "README.md",
                                          ignored);
}

bool runsFromCheckout() {
  std::error_code failed;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", failed);
  return !failed && isCheckoutBinary(binary);
}

}  // namespace coursh
