// The directories on the way to a learner's records, opened rather than looked up: each step is
// opened from the one before with O_NOFOLLOW, so a link planted anywhere on the way is refused,
// never followed, and what is checked (owner and mode, on the open descriptor) is what is used.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

namespace coursh {

// An open directory, closed when this goes; moved, never copied.
class OpenDirectory {
 public:
  OpenDirectory() = default;
  OpenDirectory(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~OpenDirectory();
  OpenDirectory(OpenDirectory&& other) noexcept;
  OpenDirectory& operator=(OpenDirectory&& other) noexcept;
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The path it was reached by, for messages and for the names of what lies in it.
  const std::string& path() const { return path_; }
  std::string pathOf(std::string_view name) const;

 private:
  int fd_ = -1;
  std::string path_;
};

// What each directory of a way's own part must be, checked on its descriptor.
enum class StepRule {
  // Any directory.
  kAny,
  // Owned by the learner (a folder of their own in a class directory, whose group and ACLs
  // the class sets).
  kLearnersOwn,
  // Owned by the learner and writable by no one else (the learner's state directories).
  kPrivate,
};

// The error given for a directory on the way that breaks its step's rule.
inline constexpr int kNotTheLearnersOwn = EACCES;

// Opens `base`, then each directory of `steps` ("a/b", may be empty) from the one before.
// `base` is named by the learner or the machine's administrator: it is made with its parents
// when missing (`mode`) and its links are theirs, resolved once; from its real path on, every
// step is opened with O_NOFOLLOW and O_DIRECTORY, each step of `steps` made with `mode` when
// missing and checked by `rule`. A link or a file on the way is refused (ELOOP, ENOTDIR), as
// is a step that breaks the rule (kNotTheLearnersOwn); `*error` tells which, the result is then
// not open.
OpenDirectory openDirectoryWay(const std::string& base, std::string_view steps, mode_t mode,
                               StepRule rule, int* error);

// The name in `directory` that `name` means: itself when it is there (a link too), else the
// first entry that matches it whatever the letter case, else `name` as it is.
std::string entryNameIn(const OpenDirectory& directory, std::string_view name);

}  // namespace coursh
