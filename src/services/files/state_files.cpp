// The learner's own files beside the logs: made, read and replaced with plain system calls, each
// failure answered by a return value for the caller to decide on.
#include "services/files/state_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace coursh {
namespace {

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Owned by this user and writable by no one else.
bool isOwn(const struct stat& info) {
  return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool makeDirectories(const std::string& path, mode_t mode) {
  if (path.empty()) return false;
  if (isDirectory(path)) return true;
  // Each directory from the top down; one that is there already is passed.
  for (std::size_t end = path.find('/', 1); end != std::string::npos;
       end = path.find('/', end + 1)) {
    const std::string above = path.substr(0, end);
    if (::mkdir(above.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  return isDirectory(path);
}

bool isOwnFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && isOwn(info);
}

int createUniqueFile(const OpenDirectory& directory, const std::string& lead, std::string& name) {
  constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kAttempts = 100;
  std::random_device seed;
  std::minstd_rand next(seed());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    name = lead;
    for (int i = 0; i < 6; ++i) name += kLetters[next() % kLetters.size()];
    int fd = -1;
    do {
      fd =
          ::openat(directory.fd(), name.c_str(),
                   O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

OwnFileLock::OwnFileLock(const OpenDirectory& directory, const std::string& name) {
  int fd = -1;
  do {
    fd = ::openat(directory.fd(), name.c_str(),
                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kPrivateFileMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  if (!isOwnFile(fd)) {
    ::close(fd);
    return;
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  fd_ = fd;
}

OwnFileLock::~OwnFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string realPathOf(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

std::optional<std::string> readSmallFile(const OpenDirectory& directory, const std::string& name,
                                         std::size_t limit) {
  int fd = ::openat(directory.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  if (isOwnFile(fd) && ::fstat(fd, &info) == 0) {
    // A piece at a time: a buffer of the limit, filled with zeros first, would cost a start-up
    // more than all the rest of it for a file of a few lines.
    std::string kept;
    std::array<char, 4096> piece{};
    bool failed = false;
    while (kept.size() < limit) {
      ssize_t n = ::read(fd, piece.data(), std::min(piece.size(), limit - kept.size()));
      if (n < 0 && errno == EINTR) continue;
      failed = n < 0;
      if (n <= 0) break;
      kept.append(piece.data(), static_cast<std::size_t>(n));
    }
    if (!failed) bytes = std::move(kept);
  }
  ::close(fd);
  return bytes;
}

bool replaceFile(const OpenDirectory& directory, const std::string& name, std::string_view bytes) {
  std::string temporary;
  int fd = createUniqueFile(directory, name + ".", temporary);
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes);
  if (::close(fd) != 0) written = false;
  if (written && ::renameat(directory.fd(), temporary.c_str(), directory.fd(), name.c_str()) == 0) {
    return true;
  }
  ::unlinkat(directory.fd(), temporary.c_str(), 0);
  return false;
}

bool rewriteFile(const OpenDirectory& directory, const std::string& name, const std::string& spare,
                 std::string_view bytes) {
  int fd = -1;
  do {
    fd = ::openat(directory.fd(), spare.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                  kPrivateFileMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 || !isOwnFile(fd)) {
    if (fd >= 0) ::close(fd);
    return replaceFile(directory, name, bytes);
  }
  // Written from the start and cut after: a cut to nothing first would make ext4 write the file
  // out as soon as it is closed.
  std::size_t written = 0;
  bool whole = true;
  while (whole && written < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    whole = n > 0;
    if (whole) written += static_cast<std::size_t>(n);
  }
  if (whole && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) whole = false;
  if (::close(fd) != 0) whole = false;
  if (!whole) return false;
  if (::renameat2(directory.fd(), spare.c_str(), directory.fd(), name.c_str(), RENAME_EXCHANGE) ==
      0) {
    return true;
  }
  // The first time there is nothing to trade with: the spare takes the name alone.
  if (errno == ENOENT) {
    return ::renameat(directory.fd(), spare.c_str(), directory.fd(), name.c_str()) == 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EPERM) return false;
  return replaceFile(directory, name, bytes);
}

}  // namespace coursh
