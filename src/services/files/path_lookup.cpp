// Finding authors' file names on a file system that tells letter cases apart. Each part is taken
// as written when it exists, so an exact name always wins; otherwise the directory's names are
// searched for one that differs only in the case of A to Z, the first such name in byte order
// winning. A directory is read once and its names kept until a lookup misses in them.
#include "services/files/path_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "services/base/ascii.h"

namespace coursh {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string lowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = lowerLetter(c);
  return lower;
}

using Want = DirectoryNames::Want;

bool exists(const std::string& path, Want want) {
  struct stat info {};
  if (want == Want::Entry) return ::lstat(path.c_str(), &info) == 0;
  if (::stat(path.c_str(), &info) != 0) return false;
  return want != Want::Directory || S_ISDIR(info.st_mode);
}

std::string joined(const std::string& directory, std::string_view part) {
  if (directory.empty()) return std::string(part);
  if (directory.back() == '/') return directory + std::string(part);
  return directory + "/" + std::string(part);
}

std::vector<std::string_view> pathParts(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

}  // namespace

std::string nativePath(std::string_view name) {
  if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == ':') name.remove_prefix(2);
  std::string path(name);
  for (char& c : path) {
    if (isSeparator(c)) c = '/';
  }
  return path;
}

const DirectoryNames::Listing* DirectoryNames::listingOf(const std::string& directory,
                                                         bool readAgain, bool& fresh) {
  auto known = listings_.find(directory);
  fresh = known == listings_.end() || readAgain;
  if (!fresh) return &known->second;
  DIR* stream = ::opendir(directory.empty() ? "." : directory.c_str());
  if (stream == nullptr) {
    if (known != listings_.end()) listings_.erase(known);
    return nullptr;
  }
  Listing listing;
  while (const dirent* entry = ::readdir(stream)) {
    std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    listing[lowerName(name)].emplace_back(name);
  }
  ::closedir(stream);
  for (auto& [lower, names] : listing) std::sort(names.begin(), names.end());
  Listing& kept = listings_[directory];
  kept = std::move(listing);
  return &kept;
}

// The name in `directory` ("" for the current one) that `part` means, or "" when there is none.
std::string DirectoryNames::findPart(const std::string& directory, std::string_view part, Want want,
                                     bool& remembered) {
  if (exists(joined(directory, part), want)) return std::string(part);
  const std::string lower = lowerName(part);
  auto search = [&](const Listing& listing) -> std::string {
    auto names = listing.find(lower);
    if (names == listing.end()) return {};
    for (const std::string& name : names->second) {
      if (want != Want::Directory || exists(joined(directory, name), Want::Directory)) return name;
    }
    return {};
  };
  bool fresh = false;
  const Listing* listing = listingOf(directory, false, fresh);
  if (listing == nullptr) return {};
  std::string found = search(*listing);
  if (!found.empty() || fresh) {
    if (!fresh) remembered = true;
    return found;
  }
  // A miss in what was remembered: the directory may have changed since it was read.
  listing = listingOf(directory, true, fresh);
  return listing == nullptr ? std::string() : search(*listing);
}

PathLookup DirectoryNames::lookup(std::string_view name) {
  std::string native = nativePath(name);
  PathLookup result;
  std::string path = (!native.empty() && native[0] == '/') ? "/" : "";
  std::vector<std::string_view> parts = pathParts(native);
  if (parts.empty()) {
    result.path = path;
    result.directoryFound = true;
    result.found = !path.empty();
    return result;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string found =
        findPart(path, parts[i], last ? Want::Anything : Want::Directory, result.remembered);
    if (found.empty()) {
      // The rest of the name stays as written.
      for (std::size_t j = i; j < parts.size(); ++j) path = joined(path, parts[j]);
      result.path = path;
      result.directoryFound = last;
      return result;
    }
    path = joined(path, found);
  }
  result.path = path;
  result.directoryFound = true;
  result.found = true;
  return result;
}

std::string DirectoryNames::entryIn(const std::string& directory, std::string_view name) {
  bool remembered = false;
  const std::string found = findPart(directory, name, Want::Entry, remembered);
  return joined(directory, found.empty() ? name : std::string_view(found));
}

PathLookup lookupPath(std::string_view name) { return DirectoryNames().lookup(name); }

std::string pathInDirectory(const std::string& directory, std::string_view name) {
  return DirectoryNames().entryIn(directory, name);
}

}  // namespace coursh
