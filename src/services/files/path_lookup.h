// File names as authors write them: "\" and "/" both separate, a leading drive ("c:") is dropped,
// and each part of the path is matched exactly first, then without regard to letter case. The
// names of each directory searched are remembered, so a course of many files copied from an old
// disk in capitals is not read through again for every file it opens.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
  // A part was found among the names remembered, which a change on disk may have made wrong.
  bool remembered = false;
};

// The names of the directories searched so far. A name that is missing from what is remembered
// reads its directory again; what is remembered is forgotten when files may have changed behind
// the program's back (a command ran) or relative names mean another directory (a change of
// directory).
class DirectoryNames {
 public:
  // What a part must be: a directory, anything that exists, or any entry the directory lists (a
  // link that leads nowhere too).
  enum class Want { Directory, Anything, Entry };

  PathLookup lookup(std::string_view name);
  // The entry of `directory` (a path of this system) that `name` means whatever its case, or
  // `name` as given in it when there is none.
  std::string entryIn(const std::string& directory, std::string_view name);
  void forget() { listings_.clear(); }

 private:
  // Each name of a directory under its lower-cased form; names that differ only in case are kept
  // in byte order, the first of them winning.
  using Listing = std::unordered_map<std::string, std::vector<std::string>>;

  std::string findPart(const std::string& directory, std::string_view part, Want want,
                       bool& remembered);
  // The names of a directory, read when not remembered or when `readAgain`; `fresh` tells which.
  const Listing* listingOf(const std::string& directory, bool readAgain, bool& fresh);

  std::unordered_map<std::string, Listing> listings_;
};

// One lookup with nothing remembered before or after.
PathLookup lookupPath(std::string_view name);

// The entry of `directory` (a path of this system, taken as it stands) that `name` means whatever
// its case, whatever the entry is (a link that leads nowhere too), or `name` as given in it when
// there is none.
std::string pathInDirectory(const std::string& directory, std::string_view name);

}  // namespace coursh
