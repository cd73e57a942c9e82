// The learners of a class, as the system knows them before any log: the members of the class's
// group (named in the group, or having it as their own), and the learners' folders of a class
// directory (COURSH_LOG_DIR=/srv/class/%u makes one per learner). A learner listed here and in
// no log is one who has not started.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace coursh {

// The login names of the group's members, in byte order; nothing when there is no such group.
std::optional<std::vector<std::string>> groupMembers(const std::string& group);

// For a class directory (one that holds no log of its own but folders): the names of its
// folders that hold no log, in byte order. A folder with logs is the logs' owner's; links and
// names beginning with "." are not learners' folders. Nothing for any other directory.
std::vector<std::string> foldersWithoutLogs(const std::string& directory);

}  // namespace coursh
