// The course as the book shows it: every file the checker's walk reached, in the order it
// reached them (the subject file first), and every way from one to another, each with how the
// learner takes it. Pages and the map are written from this alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/course_walk.h"

namespace coursh {

struct BookFile {
  FileRole role = FileRole::Subject;
  // As the course names it, and as --check names it from where the book was started.
  std::string name;
  std::string shownName;
  // Found and read; a file named but missing still has a page that says so.
  bool opened = false;
  // The whole path the program opens.
  std::string path;
  // Where the file really is when that lies outside the course's folder: the book shows nothing
  // of it. Empty for a file of the course.
  std::string outside;
  // The course's answer key, which no Action opens: the subject file names it for the teacher.
  bool answerKey = false;
  // Texts and questions: the jump file of the first Action that opens it ("x" or empty: none).
  std::string jumpFile;
  // ... and whether that Action is taken inside a sequence or a question, where the screens
  // offer no jump words.
  bool guided = false;
  // Questions: the letters the answer key gives as right ("B", "AC") when the course has a key;
  // empty when the key has no line for it.
  std::optional<std::string> rightAnswers;
  // The file name of its page in the book.
  std::string page;
  // What --check reports about this file, in line order.
  std::vector<Diagnostic> findings;
};

struct BookWay {
  std::size_t from = 0;
  std::size_t to = 0;
  // "entry A", "F1", "step 2", "jump word C", "answer B: more information", ...
  std::string how;
  // What the learner reads there: the entry's label, the jump word; may be empty.
  std::string label;
  // The line of `from` that makes the way (0: none, as for the jump words of a text).
  int line = 0;
};

struct CourseMap {
  std::vector<BookFile> files;
  std::vector<BookWay> ways;
  // For each file, the places in `ways` of the ways that touch it (from it or to it), in order,
  // so that a page finds its own ways without looking through all of them.
  std::vector<std::vector<std::size_t>> waysOf;
  // The checker's summary line ("9 files checked, 0 errors, 1 warning").
  std::string summary;
  int errors = 0;
  int warnings = 0;
  // The course's names are UTF-8 ("encoding utf-8"), and shown so.
  bool namesInUtf8 = false;
};

// A name of the course's (a file, a command) as its author wrote it, made printable: UTF-8 in a
// course of "encoding utf-8", code page 437 glyphs otherwise.
std::string nameText(const CourseMap& map, std::string_view name);

// "menu", "text", "question", ...: the role of a file in the book's words.
std::string roleWord(FileRole role);

// The same for a file of the book: "answer key" for the answer key.
std::string roleWordOf(const BookFile& file);

// Fills waysOf from the ways.
void indexWays(CourseMap& map);

// Gives every file a page name of its own, made of its role and name, safe in a URL and on any
// file system: index.html for the first, the subject file.
void namePages(CourseMap& map);

}  // namespace coursh
