// Opening and appending to a log. Every coursh that changes where a shared log ends (appending,
// taking an end mark away, cutting back a half record) holds the file's advisory lock meanwhile,
// so none can cut away what another has just appended. Where the file system has no locks, the
// writes go on without them: O_APPEND alone still keeps every record whole.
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

// The file as it is opened: only a regular file will do.
LogFileOpening checked(int fd, bool created) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : kNoRegularFile;
    ::close(fd);
    return {-1, error, false};
  }
  // The umask would take the group's write away.
  if (created) ::fchmod(fd, kLogFileMode);
  return {fd, 0, false};
}

}  // namespace

LogFileOpening openLogFile(const std::string& path) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Created here or found: only then does the log get its mode.
    int fd = openRetrying(path, kLogFlags | O_CREAT | O_EXCL);
    if (fd >= 0) return checked(fd, true);
    if (errno != EEXIST) return {-1, errno, true};
    fd = openRetrying(path, kLogFlags);
    if (fd >= 0) return checked(fd, false);
    if (errno != ENOENT) return {-1, errno, false};
  }
  return {-1, ENOENT, false};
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

Appended appendWhole(int fd, std::string_view bytes) noexcept {
  LogLock lock(fd);
  Appended appended;
  while (appended.kept < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + appended.kept, bytes.size() - appended.kept);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      appended.error = n < 0 ? errno : ENOSPC;
      break;
    }
    appended.kept += static_cast<std::size_t>(n);
  }
  if (appended.error == 0 || appended.kept == 0) return appended;
  // With O_APPEND the offset stands where these bytes ended; the file must end there too.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat info {};
  if (end < 0 || ::fstat(fd, &info) != 0 || info.st_size != end) return appended;
  if (::ftruncate(fd, end - static_cast<off_t>(appended.kept)) == 0) appended.kept = 0;
  return appended;
}

}  // namespace coursh
