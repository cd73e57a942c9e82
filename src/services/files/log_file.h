// The system side of a log that learners append to, alone or many at once: a planted link (soft
// or hard), FIFO, device or directory is refused, never followed or waited on; a new log takes
// the mode the learner's umask leaves; and each record lands whole at the end, on a line of its
// own, or not at all.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace coursh {

// The mode a new log is made with, less the learner's umask, as every program makes its files:
// a class shares its logs through the directory's group and ACLs, never a mode coursh widens.
inline constexpr mode_t kLogFileMode = 0666;

// The error given for a path that opens but is no regular file (a FIFO, a device, a socket).
inline constexpr int kNoRegularFile = ENODEV;
// The error given for a log that has another name too (a hard link).
inline constexpr int kMoreThanOneLink = EMLINK;
// The error of an append its write-ahead refused.
inline constexpr int kAheadRefused = ECANCELED;

struct LogFileOpening {
  // The open log, or -1 with the system's error.
  int fd = -1;
  int error = 0;
  // The failure came from creating the file (the directory could take no more entries).
  bool creating = false;
  // What the open file is, as it was checked.
  struct stat info {};
};

// Opens `name` in the open directory `directory` (AT_FDCWD: `name` is a path) for appending,
// creating it when it is missing; reading is allowed too, for the end mark.
LogFileOpening openLogFile(int directory, const std::string& name);

// How long a log's writes wait for its lock. Whoever may read a log may hold its lock, so the wait
// is bounded: a lock held past the bound is not waited for, the bytes go in with O_APPEND alone
// (which keeps each write whole at the end of the file, as on a file system with no locks), and
// from then on this log's writes take the lock only when it is free at once. A learner loses at
// most one bound of time in a run for it, and never a record.
class LockPatience {
 public:
  static constexpr std::chrono::milliseconds kBound{1000};
  std::chrono::milliseconds wait() const {
    return wornOut_ ? std::chrono::milliseconds(0) : kBound;
  }
  void wearOut() { wornOut_ = true; }

 private:
  bool wornOut_ = false;
};

// True for the errors of a place the learner may not write: no right to create or to write the
// file, or a read-only file system.
bool isAccessRefused(int error);

// Takes away an old end mark (bytes 26 at the very end of the file), so that what is appended
// can be read; 0 or the system's error.
int removeEndMark(int fd, LockPatience& patience);

struct Appended {
  // How many of the bytes are in the file.
  std::size_t kept = 0;
  // 0, or the system's error when not all of them went in.
  int error = 0;
};

// Told, under the log's lock, the offset at which `bytes` are about to go, before they are
// written; a false answer stops the append (the error kAheadRefused), leaving the bytes to
// whoever refused them. A journal keeps it, so that the next run can tell whether they went in.
using WriteAhead = std::function<bool(off_t at, std::string_view bytes)>;

// Appends `bytes` in one write, after the line end a torn last line needs; a file that still
// ends at `goOnAt`, where this writer's own unfinished line stopped, is gone on from as it is.
// When the file cannot take them all (a full disk) and nothing has been appended after them, the
// file is cut back to where they began: no half record stays.
Appended appendWhole(int fd, std::string_view bytes, LockPatience& patience,
                     const WriteAhead& ahead = {}, off_t goOnAt = -1) noexcept;

// An append of `bytes` at `at` that a killed run may have left undone, half done or done: what
// is missing of it goes in, so that it stands there once. Where other records came after a part
// of it, or it is not there, it is appended whole (`ahead` told first).
Appended completeAppend(int fd, off_t at, std::string_view bytes, const WriteAhead& ahead,
                        LockPatience& patience) noexcept;

}  // namespace coursh
