// The logs of a class directory: every USER.DAT and U-NOTES.DAT under it, at any depth and in any
// letter case, in an order that stays the same from one report to the next (each directory's
// names in byte order, a folder's logs where its name falls). Links to directories are not
// followed, so a loop of links cannot hold the report.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace coursh {

struct FoundLogs {
  std::vector<std::string> logs;
  // Directories that could not be read, each with the reason.
  std::vector<std::pair<std::string, std::string>> unreadable;
};

// Whether `name` (a file's own name) is one of the two logs, in any letter case.
bool isLogName(std::string_view name);

FoundLogs logsUnder(const std::string& directory);

}  // namespace coursh
