// Opening and appending to a log. Every coursh that changes where a shared log ends (appending,
// taking an end mark away, ending a torn line, cutting back a half record) holds the file's
// advisory lock meanwhile, so none can cut away what another has just appended. Where the file
// system has no locks, or someone holds the lock past its bound (LockPatience), the writes go on
// without it: O_APPEND alone still keeps records whole.
#include "services/files/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace coursh {
namespace {

constexpr unsigned char kEndMark = 26;
// The end of the file is read for end marks this many bytes at a time.
constexpr std::size_t kEndMarkScan = 128;
// O_NOFOLLOW: a link planted as the log is refused; O_NONBLOCK: a FIFO does not hold the open.
constexpr int kLogFlags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// A log removed between the two opens is looked for again this often.
constexpr int kOpenAttempts = 3;

int openRetrying(int directory, const std::string& name, int flags) {
  int fd = -1;
  do {
    fd = ::openat(directory, name.c_str(), flags, kLogFileMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int flockRetrying(int fd, int operation) {
  int result = 0;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// A wait for a lock that another holds, on a thread of its own so that the wait can be given up:
// flock has no time limit. The thread locks a duplicate of the descriptor (the same open file,
// so the lock is the log's); given up on, it lets the lock go again as soon as it gets it.
struct LockWaiter {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool locked = false;
  bool givenUp = false;
};

enum class Locking { kLocked, kNoLocks, kHeldTooLong };

Locking lockWithin(int fd, std::chrono::milliseconds bound) {
  if (flockRetrying(fd, LOCK_EX | LOCK_NB) == 0) return Locking::kLocked;
  if (errno != EWOULDBLOCK) return Locking::kNoLocks;
  if (bound.count() <= 0) return Locking::kHeldTooLong;
  const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (held < 0) return Locking::kHeldTooLong;
  std::shared_ptr<LockWaiter> waiter;
  try {
    waiter = std::make_shared<LockWaiter>();
    std::thread([waiter, held] {
      const bool locked = flockRetrying(held, LOCK_EX) == 0;
      std::lock_guard<std::mutex> guard(waiter->mutex);
      if (locked && waiter->givenUp) ::flock(held, LOCK_UN);
      ::close(held);
      waiter->locked = locked;
      waiter->finished = true;
      waiter->done.notify_one();
    }).detach();
  } catch (const std::exception&) {
    // No thread to wait on (out of memory or threads): as if held too long.
    ::close(held);
    return Locking::kHeldTooLong;
  }
  std::unique_lock<std::mutex> guard(waiter->mutex);
  if (waiter->done.wait_for(guard, bound, [&] { return waiter->finished; })) {
    return waiter->locked ? Locking::kLocked : Locking::kNoLocks;
  }
  waiter->givenUp = true;
  return Locking::kHeldTooLong;
}

// The log's advisory lock for as long as this lives, waited for as `patience` allows.
class LogLock {
 public:
  LogLock(int fd, LockPatience& patience) : fd_(fd) {
    const Locking locking = lockWithin(fd_, patience.wait());
    locked_ = locking == Locking::kLocked;
    if (locking == Locking::kHeldTooLong) patience.wearOut();
  }
  ~LogLock() {
    if (locked_) ::flock(fd_, LOCK_UN);
  }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

 private:
  int fd_;
  bool locked_ = false;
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
    appended.error = kAheadRefused;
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

LogFileOpening openLogFile(int directory, const std::string& name) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Found as it is (a log is there on every start but the first), or created here, with the
    // mode the umask leaves.
    int fd = openRetrying(directory, name, kLogFlags);
    if (fd >= 0) return checked(fd);
    if (errno != ENOENT) return {-1, errno, false, {}};
    fd = openRetrying(directory, name, kLogFlags | O_CREAT | O_EXCL);
    if (fd >= 0) return checked(fd);
    if (errno != EEXIST) return {-1, errno, true, {}};
  }
  return {-1, ENOENT, false, {}};
}

bool isAccessRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

int removeEndMark(int fd, LockPatience& patience) {
  LogLock lock(fd, patience);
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

Appended appendWhole(int fd, std::string_view bytes, LockPatience& patience,
                     const WriteAhead& ahead, off_t goOnAt) noexcept {
  LogLock lock(fd, patience);
  struct stat info {};
  const bool goOn = goOnAt >= 0 && ::fstat(fd, &info) == 0 && info.st_size == goOnAt;
  return appendLocked(fd, bytes, ahead, goOn);
}

Appended completeAppend(int fd, off_t at, std::string_view bytes, const WriteAhead& ahead,
                        LockPatience& patience) noexcept {
  LogLock lock(fd, patience);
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
