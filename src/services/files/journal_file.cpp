// Journals are plain files of the learner's own under flock: the lock goes with the process, so a
// run killed outright leaves its journal unlocked for the next run to take. Every file is made,
// opened, renamed and removed relative to the journal folder's descriptor.
#include "services/files/journal_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "services/files/state_files.h"

namespace coursh {
namespace {

// A journal holds at most a trail of entries and one dump; one that is larger is no journal.
constexpr std::size_t kJournalLimit = std::size_t{1} << 22;
// Written at the end its holder knows (journalSize), not with O_APPEND: a kept journal's opening
// is written over in place.
constexpr int kJournalFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

bool writeAllAt(int fd, std::string_view bytes, off_t at) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                               at + static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool lockWithoutWaiting(int fd) {
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

int createJournal(const OpenDirectory& folder, const std::string& name, std::string_view opening) {
  // A name no run looks for: begun with a dot.
  std::string temporary;
  int fd = createUniqueFile(folder, ".new-" + name + "-", temporary);
  if (fd < 0) return -1;
  if (!lockWithoutWaiting(fd) || !writeAll(fd, opening) ||
      ::renameat(folder.fd(), temporary.c_str(), folder.fd(), name.c_str()) != 0) {
    ::unlinkat(folder.fd(), temporary.c_str(), 0);
    ::close(fd);
    return -1;
  }
  return fd;
}

int openKeptJournal(const OpenDirectory& folder, const std::string& name) {
  int fd = -1;
  do {
    fd = ::openat(folder.fd(), name.c_str(), kJournalFlags | O_CREAT, kPrivateFileMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (!lockWithoutWaiting(fd) || !isOwnFile(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool rewriteJournalOpening(int fd, off_t openingNow, std::string_view opening) {
  const off_t size = journalSize(fd);
  if (size < 0 || (size > openingNow && !cutJournal(fd, openingNow))) return false;
  if (!writeAllAt(fd, opening, 0)) return false;
  return journalSize(fd) == static_cast<off_t>(opening.size()) ||
         cutJournal(fd, static_cast<off_t>(opening.size()));
}

int takeJournal(const OpenDirectory& folder, const std::string& name) {
  int fd = -1;
  do {
    fd = ::openat(folder.fd(), name.c_str(), kJournalFlags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // Locked, and still there: a run that took it before has removed it (its last link gone).
  if (!lockWithoutWaiting(fd) || !isOwnFile(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void removeJournal(const OpenDirectory& folder, const std::string& name) {
  ::unlinkat(folder.fd(), name.c_str(), 0);
}

bool appendJournal(int fd, std::string_view bytes) {
  const off_t before = journalSize(fd);
  if (before < 0) return false;
  if (writeAllAt(fd, bytes, before)) return true;
  cutJournal(fd, before);
  return false;
}

bool appendJournalDurably(int fd, std::string_view bytes) {
  if (!appendJournal(fd, bytes)) return false;
  int result = 0;
  do {
    result = ::fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool cutJournal(int fd, off_t size) { return ::ftruncate(fd, size) == 0; }

std::optional<std::string> readJournal(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || static_cast<std::size_t>(info.st_size) > kJournalLimit) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    ssize_t got = ::pread(fd, bytes.data() + have, bytes.size() - have, static_cast<off_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  bytes.resize(have);
  return bytes;
}

off_t journalSize(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_size : -1;
}

std::vector<std::string> journalNames(const OpenDirectory& folder,
                                      std::initializer_list<std::string_view> prefixes) {
  std::vector<std::string> names;
  const int listed = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return names;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (std::any_of(prefixes.begin(), prefixes.end(),
                    [name](std::string_view prefix) { return name.starts_with(prefix); })) {
      names.emplace_back(name);
    }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace coursh
