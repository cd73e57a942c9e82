// Walking a class directory for its logs, depth first, each directory read once and sorted.
#include "report/log_finder.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "services/base/ascii.h"

namespace coursh {
namespace {

namespace fs = std::filesystem;

// Kept in capitals, because isLogName() raises only the letters of the name it is given.
constexpr std::array<std::string_view, 2> kLogNames = {"USER.DAT", "U-NOTES.DAT"};

void walk(const fs::path& directory, FoundLogs& found) {
  std::error_code error;
  fs::directory_iterator entries(directory, error);
  if (error) {
    found.unreadable.emplace_back(directory.string(), error.message());
    return;
  }
  std::vector<fs::directory_entry> sorted;
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) break;
    sorted.push_back(*entries);
  }
  if (error) found.unreadable.emplace_back(directory.string(), error.message());
  std::sort(sorted.begin(), sorted.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename().string() < b.path().filename().string();
            });
  for (const fs::directory_entry& entry : sorted) {
    const fs::file_status status = entry.symlink_status(error);
    // An entry that cannot even be looked at (its path longer than the system takes) may hold
    // logs: it is named, never passed over in silence.
    if (error) {
      found.unreadable.emplace_back(entry.path().string(), error.message());
      continue;
    }
    if (fs::is_directory(status)) {
      walk(entry.path(), found);
    } else if (isLogName(entry.path().filename().string())) {
      found.logs.push_back(entry.path().string());
    }
  }
}

}  // namespace

bool isLogName(std::string_view name) {
  for (std::string_view log : kLogNames) {
    // Equal sizes come first because std::equal takes its length from `name` alone and would read
    // past the end of a shorter log name.
    if (name.size() != log.size()) continue;
    if (std::equal(name.begin(), name.end(), log.begin(),
                   [](char a, char b) { return upperLetter(a) == b; })) {
      return true;
    }
  }
  return false;
}

FoundLogs logsUnder(const std::string& directory) {
  FoundLogs found;
  walk(fs::path(directory), found);
  return found;
}

}  // namespace coursh
