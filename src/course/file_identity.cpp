// A file's key: the native spelling of the name, made lexically normal, in lower case.
#include "course/file_identity.h"

#include <filesystem>

#include "services/base/ascii.h"
#include "services/files/path_lookup.h"

namespace coursh {

std::string courseKeyOf(std::string_view name) {
  std::string key = std::filesystem::path(nativePath(name)).lexically_normal().generic_string();
  // "./" alone normalises to "."; a trailing separator says nothing of a file either.
  while (key.size() > 1 && key.ends_with('/')) key.pop_back();
  if (key == ".") key.clear();
  for (char& c : key) c = lowerLetter(c);
  return key;
}

}  // namespace coursh
