// The system side of a log that learners append to, alone or many at once: a planted link, FIFO,
// device or directory is refused, never followed or waited on; a new log can be appended to by
// the group of its directory; and each record lands whole at the end, or not at all.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace coursh {

// The mode a log coursh creates gets, whatever the umask: a class group shares its logs.
inline constexpr mode_t kLogFileMode = 0664;

// The error given for a path that opens but is no regular file (a FIFO, a device, a socket).
inline constexpr int kNoRegularFile = ENODEV;

struct LogFileOpening {
  // The open log, or -1 with the system's error.
  int fd = -1;
  int error = 0;
  // The failure came from creating the file (the directory could take no more entries).
  bool creating = false;
};

// Opens `path` for appending, creating it when it is missing; reading is allowed too, for the
// end mark.
LogFileOpening openLogFile(const std::string& path);

// True for the errors of a place the learner may not write: no right to create or to write the
// file, or a read-only file system.
bool isAccessRefused(int error);

// Takes away an old end mark (bytes 26 at the very end of the file), so that what is appended
// can be read; 0 or the system's error.
int removeEndMark(int fd);

struct Appended {
  // How many of the bytes are in the file.
  std::size_t kept = 0;
  // 0, or the system's error when not all of them went in.
  int error = 0;
};

// Appends `bytes` in one write. When the file cannot take them all (a full disk) and nothing has
// been appended after them, the file is cut back to where they began: no half record stays.
Appended appendWhole(int fd, std::string_view bytes) noexcept;

}  // namespace coursh
