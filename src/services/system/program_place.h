// Where the running program lies: in a build directory of a checkout, beside the project's
// README.md, or installed, its README among the documents of its prefix.
#pragma once

#include <filesystem>

namespace coursh {

// The path of this program's own binary (/proc/self/exe); empty when it cannot be read.
std::filesystem::path ownBinaryPath();

// True when README.md lies in the parent of the binary's directory, as it does for a binary built
// in a checkout (build/coursh); an installed one (PREFIX/bin/coursh) has none there.
bool isCheckoutBinary(const std::filesystem::path& binary);

// The same for this program; false when its binary cannot be found.
bool runsFromCheckout();

}  // namespace coursh
