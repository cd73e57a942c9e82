// Where the running program lies: installed, its README among the documents of its prefix, or
// anywhere else, as a build of the project (in the checkout or outside it).
#pragma once

#include <filesystem>

namespace coursh {

// The path of this program's own binary (/proc/self/exe); empty when it cannot be read.
std::filesystem::path ownBinaryPath();

// True when the binary lies in PREFIX/bin beside PREFIX/share/doc/coursh, as make install and the
// package put it; a build directory, wherever it is, has no such neighbour.
bool isInstalledBinary(const std::filesystem::path& binary);

// True for this program when it is not installed; false when its binary cannot be found.
bool runsFromBuild();

}  // namespace coursh
