// Files of coursh's own outside the course's names: directories made with their parents, the real
// path of a directory, and a small file read whole or replaced whole (the resume point). Paths
// are this system's own, taken as they stand; nothing here raises.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace coursh {

// A directory of the learner's own, which no one else reads.
inline constexpr mode_t kPrivateDirectoryMode = 0700;
// A directory made as the learner's umask allows (mkdir -p).
inline constexpr mode_t kOrdinaryDirectoryMode = 0777;

// Makes `path` and every missing directory above it; true when it is a directory afterwards.
bool makeDirectories(const std::string& path, mode_t mode);

// The absolute path of `path` with no link, "." or ".." left in it; empty when it cannot be had.
std::string realPathOf(const std::string& path);

// The bytes of the regular file at `path` (a link is not followed), at most `limit` of them;
// nothing when it cannot be read.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit);

// Writes `bytes` to a new file beside `path` and renames it over `path`, so that a reader finds
// the old contents or the new, never a part. False when it could not be done.
bool replaceFile(const std::string& path, std::string_view bytes);

}  // namespace coursh
