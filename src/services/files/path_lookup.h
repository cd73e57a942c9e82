// File names as authors write them: "\" and "/" both separate, a leading drive ("c:") is dropped,
// and each part of the path is matched exactly first, then without regard to letter case.
#pragma once

#include <string>
#include <string_view>

namespace coursh {

// The name in this file system's form: separators made "/", the drive dropped.
std::string nativePath(std::string_view name);

struct PathLookup {
  // The path to use: the existing file found whatever its case, or, when the last part does not
  // exist, its directory found that way and the last part as given.
  std::string path;
  // Every directory of the path exists.
  bool directoryFound = false;
  // The whole path exists.
  bool found = false;
};

PathLookup lookupPath(std::string_view name);

// The entry of `directory` (a path of this system, taken as it stands) that `name` means whatever
// its case, whatever the entry is (a link that leads nowhere too), or `name` as given in it when
// there is none.
std::string pathInDirectory(const std::string& directory, std::string_view name);

}  // namespace coursh
