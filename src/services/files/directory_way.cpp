// Each directory on the way is opened with openat from the one before: a name swapped for a link
// between a check and a use finds nothing to follow, since nothing is looked up by path twice.
#include "services/files/directory_way.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "services/base/ascii.h"
#include "services/files/state_files.h"

namespace coursh {
namespace {

// O_NOFOLLOW guards only the last part of a path, so these flags refuse every link only while
// openat is given one name at a time.
constexpr int kStepFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// On -1, errno is still openat's; openDirectoryWay reads it to choose between making the step and
// giving up.
int openStep(int from, const std::string& name) {
  int fd = -1;
  do {
    fd = ::openat(from, name.c_str(), kStepFlags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A directory of the learner's own with mode 0775 passes kLearnersOwn but fails kPrivate, for its
// group write bit.
bool keepsRule(const struct stat& info, StepRule rule) {
  if (rule == StepRule::kAny) return true;
  if (info.st_uid != ::geteuid()) return false;
  return rule == StepRule::kLearnersOwn || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Empty pieces are dropped: "/a//b/" gives a and b, "/" gives nothing. After the last piece, `at`
// lands past the size and ends the loop.
std::vector<std::string> stepsOf(std::string_view path) {
  std::vector<std::string> steps;
  for (std::size_t at = 0; at < path.size();) {
    std::size_t end = std::min(path.find('/', at), path.size());
    if (end > at) steps.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return steps;
}

std::string lowered(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = lowerLetter(c);
  return lower;
}

}  // namespace

OpenDirectory::~OpenDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor closes nothing.
OpenDirectory::OpenDirectory(OpenDirectory&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

OpenDirectory& OpenDirectory::operator=(OpenDirectory&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

std::string OpenDirectory::pathOf(std::string_view name) const {
  std::string path = path_;
  // The root already ends in a slash: "/" and "a" give "/a", not "//a".
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

OpenDirectory openDirectoryWay(const std::string& base, std::string_view steps, mode_t mode,
                               StepRule rule, int* error) {
  *error = 0;
  if (!makeDirectories(base, mode)) {
    *error = errno != 0 ? errno : ENOTDIR;
    return {};
  }
  const std::string real = realPathOf(base);
  if (real.empty()) {
    *error = errno != 0 ? errno : ENOENT;
    return {};
  }
  OpenDirectory at(openStep(AT_FDCWD, "/"), "/");
  std::string path = "/";
  const std::vector<std::string> fixed = stepsOf(real);
  const std::vector<std::string> own = stepsOf(steps);
  // One index runs over both lists: with two fixed steps, i = 2 is own[0].
  for (std::size_t i = 0; at.isOpen() && i < fixed.size() + own.size(); ++i) {
    const bool isOwn = i >= fixed.size();
    const std::string& name = isOwn ? own[i - fixed.size()] : fixed[i];
    int fd = openStep(at.fd(), name);
    if (fd < 0 && errno == ENOENT && isOwn) {
      // EEXIST means another process made the name since the failed open; what it made is opened
      // and checked like any other step.
      if (::mkdirat(at.fd(), name.c_str(), mode) != 0 && errno != EEXIST) {
        *error = errno;
        return {};
      }
      fd = openStep(at.fd(), name);
    }
    if (fd < 0) {
      // A link is told apart from a file, whichever of the two flags refused it.
      *error = errno;
      // The open's errno is stored before this call, which may change it.
      struct stat entry {};
      if (::fstatat(at.fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(entry.st_mode)) {
        *error = ELOOP;
      }
      return {};
    }
    path = at.pathOf(name);
    // The assignment closes the parent, so its path had to be joined before; the child's
    // descriptor stays good without it.
    at = OpenDirectory(fd, path);
    struct stat info {};
    // The fixed steps skip the rule, since directories such as / normally belong to root and would
    // fail it.
    if (::fstat(fd, &info) != 0 || (isOwn && !keepsRule(info, rule))) {
      *error = kNotTheLearnersOwn;
      return {};
    }
  }
  // Only a failed open of / comes here not open; the other failures have returned.
  if (!at.isOpen()) *error = errno;
  return at;
}

std::string entryNameIn(const OpenDirectory& directory, std::string_view name) {
  std::string asGiven(name);
  struct stat info {};
  if (::fstatat(directory.fd(), asGiven.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return asGiven;
  // closedir closes the descriptor it reads from, so the listing gets its own and the caller's
  // stays open.
  const int listed = ::openat(directory.fd(), ".", kStepFlags);
  if (listed < 0) return asGiven;
  DIR* stream = ::fdopendir(listed);
  if (stream == nullptr) {
    ::close(listed);
    return asGiven;
  }
  const std::string lower = lowered(name);
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(stream)) {
    if (lowered(entry->d_name) == lower) matches.emplace_back(entry->d_name);
  }
  ::closedir(stream);
  if (matches.empty()) return asGiven;
  // readdir promises no order, so the smallest by bytes keeps the choice steady: for "notes",
  // "NOTES" wins over "Notes".
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace coursh
