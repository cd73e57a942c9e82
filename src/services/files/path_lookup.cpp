// Finding authors' file names on a file system that tells letter cases apart. Each part is taken
// as written when it exists, so an exact name always wins; otherwise the directory is searched
// for a name that differs only in the case of A to Z, the first such name in byte order winning.
#include "services/files/path_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

#include "services/base/ascii.h"

namespace coursh {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerLetter(a[i]) != lowerLetter(b[i])) return false;
  }
  return true;
}

// Entry: whatever the directory lists under the name, a link that leads nowhere included.
enum class Want { Directory, Anything, Entry };

bool exists(const std::string& path, Want want) {
  struct stat info {};
  if (want == Want::Entry) return ::lstat(path.c_str(), &info) == 0;
  if (::stat(path.c_str(), &info) != 0) return false;
  return want == Want::Anything || S_ISDIR(info.st_mode);
}

std::string joined(const std::string& directory, std::string_view part) {
  if (directory.empty()) return std::string(part);
  if (directory.back() == '/') return directory + std::string(part);
  return directory + "/" + std::string(part);
}

// The name in `directory` ("" for the current one) that `part` means, or "" when there is none.
std::string findPart(const std::string& directory, std::string_view part, Want want) {
  if (exists(joined(directory, part), want)) return std::string(part);
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(listing)) {
    std::string_view name(entry->d_name);
    if (!sameIgnoringCase(name, part)) continue;
    if (!best.empty() && name >= best) continue;
    if (exists(joined(directory, name), want)) best = std::string(name);
  }
  ::closedir(listing);
  return best;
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

PathLookup lookupPath(std::string_view name) {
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
    std::string found = findPart(path, parts[i], last ? Want::Anything : Want::Directory);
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

std::string pathInDirectory(const std::string& directory, std::string_view name) {
  std::string found = findPart(directory, name, Want::Entry);
  return joined(directory, found.empty() ? name : std::string_view(found));
}

}  // namespace coursh
