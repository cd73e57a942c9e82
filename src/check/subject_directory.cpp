// The subject's folder entered before a check walks its course, the subject named from there.
#include "check/subject_directory.h"

#include "services/files/path_lookup.h"

namespace coursh {

std::optional<std::filesystem::path> enterSubjectDirectory(const std::string& subject,
                                                           std::string& name, std::string& why) {
  PathLookup lookup = lookupPath(subject);
  std::filesystem::path path = lookup.found ? lookup.path : nativePath(subject);
  name = path.filename().string();
  std::filesystem::path directory = std::filesystem::absolute(path).parent_path();
  std::error_code error;
  std::filesystem::current_path(directory, error);
  if (error) {
    why = "Path not found";
    return std::nullopt;
  }
  return directory;
}

}  // namespace coursh
