// The folder a book is written into, opened once and held by its descriptor: every file of the
// book is made in it under a name of its own (never a path), first as a new file that no link can
// stand in for, then renamed into place, so nothing is ever written through a link. A list of
// the files it wrote stays beside them, so the next book built there removes those and no other.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace coursh {

// The list of what the last book wrote, kept in the folder itself.
inline constexpr std::string_view kBookManifest = "coursh-book.list";

// A file of the book being written: a new file in the folder under a name of its own, which
// takes the book file's name when it is committed and is removed when it is not.
class BookDraft {
 public:
  BookDraft(const BookDraft&) = delete;
  BookDraft& operator=(const BookDraft&) = delete;
  BookDraft(BookDraft&& other) noexcept;
  BookDraft& operator=(BookDraft&&) = delete;
  ~BookDraft();

  // False when the disk refused a byte; the draft is then not committed.
  bool append(std::string_view bytes);
  // Every byte of `other` so far, after this draft's own.
  bool appendFrom(const BookDraft& other);
  // The whole path of the draft, for a writer that opens files by path (the WAV sink).
  std::string path() const;

 private:
  friend class BookDirectory;
  BookDraft(int directory, std::string temporary, std::filesystem::path folder, int fd);

  int directory_ = -1;
  std::string temporary_;
  std::filesystem::path folder_;
  int fd_ = -1;
  bool failed_ = false;
};

class BookDirectory {
 public:
  // Makes DIR where it is missing and opens it; nothing, with `why`, when DIR is a link or cannot
  // be made or opened. The list of the last book there is read.
  static std::optional<BookDirectory> open(const std::filesystem::path& path, std::string& why);

  BookDirectory(const BookDirectory&) = delete;
  BookDirectory& operator=(const BookDirectory&) = delete;
  BookDirectory(BookDirectory&& other) noexcept;
  BookDirectory& operator=(BookDirectory&&) = delete;
  ~BookDirectory();

  const std::filesystem::path& path() const { return path_; }
  // Descriptor of the folder, for files opened in it.
  int descriptor() const { return fd_; }

  // Before anything is written: the list names both the last book's files and all of these, so
  // that a run cut short still leaves a list of everything it may have written.
  bool plan(const std::set<std::string>& names, std::string& why);

  // A new draft; nothing, with `why`, when the folder takes no file.
  std::optional<BookDraft> draft(std::string& why);
  // The draft becomes `name`; false, with `why`, when `name` is a link or not a plain file (it is
  // left as it is), or the draft was not written whole.
  bool commit(BookDraft& draft, std::string_view name, std::string& why);
  // `bytes` as the file `name`, through a draft.
  bool write(std::string_view name, std::string_view bytes, std::string& why);

  // After the book: every file of the last book that this one did not write is removed, and any
  // draft a run cut short left behind; the list then names this book's files alone.
  bool finish(std::string& why);

 private:
  BookDirectory(std::filesystem::path path, int fd);
  void readManifest();
  void removeLeftDrafts();
  bool writeManifest(const std::set<std::string>& names, std::string& why);

  std::filesystem::path path_;
  int fd_ = -1;
  std::set<std::string> previous_;
  std::set<std::string> planned_;
  int drafts_ = 0;
};

// A name the book may make or remove in its folder: no separator, not "." or "..", and not the
// list itself.
bool isBookFileName(std::string_view name);

}  // namespace coursh
