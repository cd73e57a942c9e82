// The roster from the system's group database and from a class directory's folders.
#include "report/class_roster.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "report/log_finder.h"

namespace coursh {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFirstBufferSize = 4096;

}  // namespace

std::optional<std::vector<std::string>> groupMembers(const std::string& group) {
  std::vector<char> buffer(kFirstBufferSize);
  struct group entry {};
  struct group* found = nullptr;
  // ERANGE means the entry did not fit, so the lookup is repeated with twice the room: 4096 bytes,
  // then 8192, and so on. Any other result ends the loop.
  while (getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr) return std::nullopt;
  // The set keeps a user once who is both named in the group and has it as their own, and gives
  // the byte order.
  std::set<std::string> names;
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member) {
    names.insert(*member);
  }
  // Those whose own group it is are members too, though the group does not name them.
  const gid_t id = found->gr_gid;
  // getpwent walks one cursor shared by the whole process, so it is rewound first, and nothing
  // else may walk it meanwhile.
  setpwent();
  while (passwd* user = getpwent()) {
    if (user->pw_gid == id) names.insert(user->pw_name);
  }
  endpwent();
  return std::vector<std::string>(names.begin(), names.end());
}

std::vector<std::string> foldersWithoutLogs(const std::string& directory) {
  std::error_code error;
  std::vector<std::string> folders;
  for (fs::directory_iterator entries(directory, error), end; !error && entries != end;
       entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    // One log directly inside is enough: the folders gathered so far are dropped.
    if (isLogName(name)) return {};
    std::error_code unknown;
    // symlink_status does not follow links, so a link to a folder is passed over.
    if (name.starts_with('.') || !fs::is_directory(entries->symlink_status(unknown))) continue;
    folders.push_back(name);
  }
  const fs::path root(directory);
  std::set<std::string> withLogs;
  for (const std::string& log : logsUnder(directory).logs) {
    // With /srv/class as the directory, a log /srv/class/u1/old/USER.DAT becomes u1/old/USER.DAT,
    // and its first part, u1, is the folder that has logs.
    const fs::path inside = fs::path(log).lexically_relative(root);
    if (!inside.empty()) withLogs.insert(inside.begin()->string());
  }
  std::erase_if(folders, [&](const std::string& name) { return withLogs.contains(name); });
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace coursh
