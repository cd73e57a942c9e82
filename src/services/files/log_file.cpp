// Opening and appending to a log. Every coursh that changes where a shared log ends (appending,
// taking an end mark away, ending a torn line, cutting back a half record) holds the file's
// advisory lock meanwhile, so none can cut away what another has just appended. Where the file
// system has no locks, the writes go on without them: O_APPEND alone still keeps records whole.
#include "services/files/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace coursh {
namespace {

constexpr unsigned char kEndMark = 26;
// The end of the file is read for end marks this many bytes at a time.
constexpr std::size_t kEndMarkScan = 128;
// O_NOFOLLOW: a link planted as the log is refused; O_NONBLOCK: a FIFO does not hold the open.
constexpr int kLogFlags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// A log removed between the two opens is looked for again this often.
constexpr int kOpenAttempts = 3;

int openRetrying(const std::string& path, int flags) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, kLogFileMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The log's advisory lock for as long as this lives.
class LogLock {
 public:
  explicit LogLock(int fd) : fd_(fd) {
    int result = 0;
    do {
      result = ::flock(fd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
  }
  ~LogLock() { ::flock(fd_, LOCK_UN); }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

 private:
  int fd_;
};

// The file as it is opened: only a regular file with no other name will do. A second hard link
// is another file's name planted as the log, as a symbolic link would be.
LogFileOpening checked(int fd) {
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    error = kNoRegularFile;
  } else if (info.st_nlink > 1) {
    error = kMoreThanOneLink;
  }
  if (error == 0) return {fd, 0, false, info};
  ::close(fd);
  return {-1, error, false, {}};
}

ssize_t writeRetrying(int fd, std::string_view bytes) {
  ssize_t n = 0;
  do {
    n = ::write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  return n;
}

// The line end a torn record needs before anything else goes after it: the file ends inside a
// line when a run was killed in the middle of its write. Empty for a file that ends a line.
std::string_view lineEndNeeded(int fd, off_t size) {
  if (size <= 0) return {};
  char last = 0;
  ssize_t got = 0;
  do {
    got = ::pread(fd, &last, 1, size - 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1 || last == '\n') return {};
  return last == '\r' ? "\n" : "\r\n";
}

// The bytes in the file at `at`, as many as `bytes` holds or the file has.
std::string bytesAt(int fd, off_t at, std::size_t most) {
  std::string found(most, '\0');
  std::size_t have = 0;
  while (have < most) {
    ssize_t got = ::pread(fd, found.data() + have, most - have, at + static_cast<off_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  found.resize(have);
  return found;
}

// Under the lock: a torn line is ended (unless the bytes go on from it), `ahead` learns where the
// bytes go, and they go in.
Appended appendLocked(int fd, std::string_view bytes, const WriteAhead& ahead,
                      bool goOnFromTheEnd = false) noexcept {
  Appended appended;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    appended.error = errno;
    return appended;
  }
  off_t size = info.st_size;
  std::string_view lineEnd = goOnFromTheEnd ? std::string_view() : lineEndNeeded(fd, size);
  if (!lineEnd.empty()) {
    ssize_t n = writeRetrying(fd, lineEnd);
    if (n != static_cast<ssize_t>(lineEnd.size())) {
      appended.error = n < 0 ? errno : ENOSPC;
      return appended;
    }
    size += static_cast<off_t>(lineEnd.size());
  }
  if (ahead && !ahead(size, bytes)) {
    appended.error = EIO;
    return appended;
  }
  while (appended.kept < bytes.size()) {
    ssize_t n = writeRetrying(fd, bytes.substr(appended.kept));
    if (n <= 0) {
      appended.error = n < 0 ? errno : ENOSPC;
      break;
    }
    appended.kept += static_cast<std::size_t>(n);
  }
  if (appended.error == 0 || appended.kept == 0) return appended;
  // With O_APPEND the offset stands where these bytes ended; the file must end there too.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (end < 0 || ::fstat(fd, &info) != 0 || info.st_size != end) return appended;
  if (::ftruncate(fd, end - static_cast<off_t>(appended.kept)) == 0) appended.kept = 0;
  return appended;
}

}  // namespace

LogFileOpening openLogFile(const std::string& path) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Found as it is (a log is there on every start but the first), or created here, with the
    // mode the umask leaves.
    int fd = openRetrying(path, kLogFlags);
    if (fd >= 0) return checked(fd);
    if (errno != ENOENT) return {-1, errno, false, {}};
    fd = openRetrying(path, kLogFlags | O_CREAT | O_EXCL);
    if (fd >= 0) return checked(fd);
    if (errno != EEXIST) return {-1, errno, true, {}};
  }
  return {-1, ENOENT, false, {}};
}

bool isAccessRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

int removeEndMark(int fd) {
  LogLock lock(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  off_t end = info.st_size;
  std::array<unsigned char, kEndMarkScan> tail{};
  while (end > 0) {
    const off_t scanned = std::min<off_t>(end, static_cast<off_t>(tail.size()));
    ssize_t got = 0;
    do {
      got = ::pread(fd, tail.data(), static_cast<std::size_t>(scanned), end - scanned);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return errno;
    if (got < scanned) break;  // the file shrank meanwhile: what it holds now is for the next run
    off_t marks = 0;
    while (marks < got && tail[static_cast<std::size_t>(got - 1 - marks)] == kEndMark) ++marks;
    end -= marks;
    if (marks < got) break;
  }
  if (end == info.st_size) return 0;
  return ::ftruncate(fd, end) == 0 ? 0 : errno;
}

Appended appendWhole(int fd, std::string_view bytes, const WriteAhead& ahead,
                     off_t goOnAt) noexcept {
  LogLock lock(fd);
  struct stat info {};
  const bool goOn = goOnAt >= 0 && ::fstat(fd, &info) == 0 && info.st_size == goOnAt;
  return appendLocked(fd, bytes, ahead, goOn);
}

Appended completeAppend(int fd, off_t at, std::string_view bytes,
                        const WriteAhead& ahead) noexcept {
  LogLock lock(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {0, errno};
  if (at >= 0 && at <= info.st_size) {
    const std::string found = bytesAt(fd, at, bytes.size());
    std::size_t same = 0;
    while (same < found.size() && found[same] == bytes[same]) ++same;
    if (same == bytes.size()) return {bytes.size(), 0};
    // Its first part went in and nothing came after it: the rest follows.
    if (same > 0 && at + static_cast<off_t>(same) == info.st_size) {
      Appended rest = appendLocked(fd, bytes.substr(same), {}, true);
      rest.kept += rest.error == 0 ? same : 0;
      return rest;
    }
  }
  return appendLocked(fd, bytes, ahead);
}

}  // namespace coursh
