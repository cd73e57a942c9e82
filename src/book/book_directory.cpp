// Writing into the book's folder by descriptor. A draft is made with O_CREAT|O_EXCL|O_NOFOLLOW,
// so it is a new plain file whatever was in the folder; renaming it over a name replaces what was
// there (a file of the last book) and never writes through it. A name that is a link or a folder
// is refused before the rename, so even a link of the author's own is left as it was.
#include "book/book_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace coursh {
namespace {

// Keeps a folder of pages in step from one book to the next by a list of the names written there.
// open makes or finds the folder and reads the last list; plan comes next and stores old and new
// names together. Pages go in by write, or by draft, append and commit when built in pieces;
// finish then deletes old names not planned and shortens the list. Without plan, finish would take
// every listed page for an old one. Drafts borrow the folder's descriptor, so none may outlive its
// BookDirectory.
constexpr std::string_view kDraftPrefix = ".coursh-draft-";
constexpr std::string_view kManifestHeading =
    "# The files coursh --book wrote in this folder; the next book written here removes them.\n";

std::string errorText(int error) { return std::strerror(error); }

// Every byte of a file of the folder that is a plain file; empty when there is none.
std::string readPlainFile(int directory, std::string_view name) {
  const int fd = ::openat(directory, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    char buffer[65536];
    for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

bool isBookFileName(std::string_view name) {
  // finish deletes names taken from the old list, so one with a slash, such as ../notes.txt, must
  // not get in. A NUL is refused because c_str() would cut the name there and act on a shorter
  // one.
  return !name.empty() && name != "." && name != ".." && name != kBookManifest &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

BookDraft::BookDraft(int directory, std::string temporary, std::filesystem::path folder, int fd)
    : directory_(directory),
      temporary_(std::move(temporary)),
      folder_(std::move(folder)),
      fd_(fd) {}

BookDraft::BookDraft(BookDraft&& other) noexcept
    : directory_(other.directory_),
      temporary_(std::move(other.temporary_)),
      folder_(std::move(other.folder_)),
      fd_(std::exchange(other.fd_, -1)),
      failed_(other.failed_) {
  // A moved-from string may keep its text; cleared, it stops the old object's destructor from
  // unlinking the draft that the new one owns.
  other.temporary_.clear();
}

BookDraft::~BookDraft() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlinkat(directory_, temporary_.c_str(), 0);
}

bool BookDraft::append(std::string_view bytes) {
  while (!bytes.empty() && !failed_) {
    const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    // Zero bytes taken counts as a failure too, or the loop could go round for ever.
    if (wrote <= 0) {
      failed_ = true;
      break;
    }
    // A short write is normal: of 10 bytes with 6 taken, the last 4 are offered again.
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return !failed_;
}

bool BookDraft::appendFrom(const BookDraft& other) {
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    // pread takes its own offset, so the other draft's write position stays where it was and it
    // can still grow. 150000 bytes come as 65536, 65536 and 18928, then 0 ends the loop.
    const ssize_t got = ::pread(other.fd_, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed_ = true;
    if (got <= 0) break;
    if (!append({buffer, static_cast<std::size_t>(got)})) break;
    at += got;
  }
  return !failed_;
}

std::string BookDraft::path() const { return (folder_ / temporary_).string(); }

BookDirectory::BookDirectory(std::filesystem::path path, int fd)
    : path_(std::move(path)), fd_(fd) {}

BookDirectory::BookDirectory(BookDirectory&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      previous_(std::move(other.previous_)),
      planned_(std::move(other.planned_)),
      drafts_(other.drafts_) {}

BookDirectory::~BookDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<BookDirectory> BookDirectory::open(const std::filesystem::path& path,
                                                 std::string& why) {
  // "book/" names the link book as well as "book" does: the trailing separators go.
  std::string named = path.string();
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  struct stat status {};
  if (::lstat(named.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    why = "it is a link; give the folder it leads to";
    return std::nullopt;
  }
  std::error_code error;
  std::filesystem::create_directories(named, error);
  // O_NOFOLLOW also stops a link that took the name after the lstat above.
  const int fd = ::open(named.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int opened = errno;
    why = opened == ELOOP     ? "it is a link; give the folder it leads to"
          : opened == ENOTDIR ? std::string("Not a directory")
          : error             ? error.message()
                              : errorText(opened);
    return std::nullopt;
  }
  BookDirectory directory(named, fd);
  directory.readManifest();
  return directory;
}

void BookDirectory::readManifest() {
  const std::string bytes = readPlainFile(fd_, kBookManifest);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view name(bytes.data() + start, end - start);
    if (!name.starts_with('#') && isBookFileName(name)) previous_.emplace(name);
    start = end + 1;
  }
}

bool BookDirectory::writeManifest(const std::set<std::string>& names, std::string& why) {
  std::string list(kManifestHeading);
  for (const std::string& name : names) list += name + "\n";
  std::optional<BookDraft> made = draft(why);
  if (!made) return false;
  if (!made->append(list)) {
    why = "the disk took no more";
    return false;
  }
  // The list is the folder's own file: a link there is replaced, not followed.
  if (::renameat(fd_, made->temporary_.c_str(), fd_, std::string(kBookManifest).c_str()) != 0) {
    why = errorText(errno);
    return false;
  }
  // After the rename the draft's name is gone; cleared, it leaves the destructor nothing to
  // unlink.
  made->temporary_.clear();
  return true;
}

// With a and b on the old list and b and c planned, the list on disk names a, b and c before the
// pages are written. A run that stops halfway thus leaves its pages known to the next book.
// previous_ changes only once that list is in place.
bool BookDirectory::plan(const std::set<std::string>& names, std::string& why) {
  planned_ = names;
  std::set<std::string> both = previous_;
  both.insert(names.begin(), names.end());
  if (!writeManifest(both, why)) return false;
  previous_ = std::move(both);
  return true;
}

std::optional<BookDraft> BookDirectory::draft(std::string& why) {
  for (int tries = 0; tries < 100; ++tries) {
    // For process 812 and counter 3 the name ends in 812-3. When an earlier run left that file,
    // O_EXCL gives EEXIST and the next try takes 812-4.
    std::string name =
        std::string(kDraftPrefix) + std::to_string(::getpid()) + "-" + std::to_string(drafts_++);
    const int fd =
        ::openat(fd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return BookDraft(fd_, std::move(name), path_, fd);
    if (errno != EEXIST) {
      why = errorText(errno);
      return std::nullopt;
    }
  }
  why = "no new file could be made";
  return std::nullopt;
}

bool BookDirectory::commit(BookDraft& draft, std::string_view name, std::string& why) {
  const std::string target(name);
  struct stat status {};
  if (::fstatat(fd_, target.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(status.st_mode)) {
      why = "it is a link, which the book does not write through";
      return false;
    }
    if (!S_ISREG(status.st_mode)) {
      why = "it is not a plain file";
      return false;
    }
  }
  // Closed before the rename, since close can be the call that reports a failed write; the old
  // page then stays. The exchange to -1 keeps the destructor from closing twice; after a failed
  // append the descriptor is left to it.
  if (draft.failed_ || ::close(std::exchange(draft.fd_, -1)) != 0) {
    why = "the disk took no more";
    return false;
  }
  if (::renameat(fd_, draft.temporary_.c_str(), fd_, target.c_str()) != 0) {
    why = errorText(errno);
    return false;
  }
  draft.temporary_.clear();
  return true;
}

bool BookDirectory::write(std::string_view name, std::string_view bytes, std::string& why) {
  std::optional<BookDraft> made = draft(why);
  if (!made) return false;
  if (!made->append(bytes)) {
    why = "the disk took no more";
    return false;
  }
  return commit(*made, name, why);
}

bool BookDirectory::finish(std::string& why) {
  for (const std::string& old : previous_) {
    if (planned_.contains(old)) continue;
    struct stat status {};
    if (::fstatat(fd_, old.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // An old page removed is only ever a name in this folder; a folder of that name is kept.
    if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) ::unlinkat(fd_, old.c_str(), 0);
  }
  // Drafts still open lose their files here too, so pages must be committed before finish.
  removeLeftDrafts();
  // Written last, so that a run stopped during the removal still has the longer list on disk.
  if (!writeManifest(planned_, why)) return false;
  previous_ = planned_;
  return true;
}

void BookDirectory::removeLeftDrafts() {
  // closedir closes the descriptor it was given, so the listing gets a copy and fd_ stays open.
  const int listed = ::dup(fd_);
  if (listed < 0) return;
  DIR* folder = ::fdopendir(listed);
  if (folder == nullptr) {
    ::close(listed);
    return;
  }
  // Names are gathered first because removing entries while readdir walks the folder may change
  // what it returns.
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(folder)) {
    if (std::string_view(entry->d_name).starts_with(kDraftPrefix)) left.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  for (const std::string& name : left) {
    struct stat status {};
    if (::fstatat(fd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
      ::unlinkat(fd_, name.c_str(), 0);
  }
}

}  // namespace coursh
