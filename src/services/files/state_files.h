// Files of coursh's own outside the course's names: directories made with their parents, the real
// path of a directory, and the learner's own small files read whole, replaced whole or locked
// (the resume points), each in an open directory (directory_way.h). Only what is the learner's
// own is used: owned by this user and writable by no one else, a link never followed. Nothing
// here raises.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "services/files/directory_way.h"

namespace coursh {

// A directory of the learner's own, which no one else reads.
inline constexpr mode_t kPrivateDirectoryMode = 0700;
// A directory made as the learner's umask allows (mkdir -p).
inline constexpr mode_t kOrdinaryDirectoryMode = 0777;
// A file of the learner's own, which no one else reads.
inline constexpr mode_t kPrivateFileMode = 0600;

// Makes `path` and every missing directory above it; true when it is a directory afterwards.
bool makeDirectories(const std::string& path, mode_t mode);

// Writes all of `bytes` to `fd`, going on after an interrupted or short write; false when a
// write fails or writes nothing.
bool writeAll(int fd, std::string_view bytes);

// True when the open file `fd` is a regular file of this user's own, with one name, that neither
// the group nor others may write to.
bool isOwnFile(int fd);

// Makes a new file of kPrivateFileMode in `directory` named `lead` and six characters more; the
// descriptor (opened for reading and appending) and its name, or -1.
int createUniqueFile(const OpenDirectory& directory, const std::string& lead, std::string& name);

// Opens (creating it, kPrivateFileMode) and locks the file `name` in `directory` for as long as
// the result lives; a file that is not the learner's own is not locked (locked() is false).
class OwnFileLock {
 public:
  OwnFileLock(const OpenDirectory& directory, const std::string& name);
  ~OwnFileLock();
  OwnFileLock(const OwnFileLock&) = delete;
  OwnFileLock& operator=(const OwnFileLock&) = delete;
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The absolute path of `path` with no link, "." or ".." left in it; empty when it cannot be had.
std::string realPathOf(const std::string& path);

// The bytes of the file `name` in `directory` (a link is not followed), at most `limit` of them,
// when it is the learner's own (isOwnFile); nothing when it cannot be read or is someone else's.
std::optional<std::string> readSmallFile(const OpenDirectory& directory, const std::string& name,
                                         std::size_t limit);

// Writes `bytes` to a new file beside `name` (kPrivateFileMode) and renames it over `name`, so
// that a reader finds the old contents or the new, never a part. False when it could not be done.
bool replaceFile(const OpenDirectory& directory, const std::string& name, std::string_view bytes);

// As replaceFile, for a file rewritten often: `bytes` go over the old contents of the learner's
// own file `spare` (made the first time), which then trades names with `name` in one step, so
// the old contents become the spare. No file is made or freed, and ext4 is not made to write
// the new contents out at once as it is for a file renamed over another. Where the file system
// cannot trade names, or the spare is not the learner's own, it is replaceFile. Call it under
// a lock that every writer of `name` takes: two at once would write the one spare.
bool rewriteFile(const OpenDirectory& directory, const std::string& name, const std::string& spare,
                 std::string_view bytes);

}  // namespace coursh
