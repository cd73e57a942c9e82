// The content of each kind of page of the book, written into a BookPage: a text's pages as the
// learner sees them, a menu's or a jump file's entries, a sequence's steps, a question with its
// answers, a music file's notes with a WAV of it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "book/book_page.h"
#include "book/course_reading.h"

namespace coursh {

class BookDirectory;

void writeTextContent(BookPage& page, const BookCourse& book, std::size_t file,
                      const TextPage& text);
void writeMenuContent(BookPage& page, const BookCourse& book, std::size_t file, const Menu& menu);
void writeJumpContent(BookPage& page, const BookCourse& book, std::size_t file, const JumpBox& box);
void writeSequenceContent(BookPage& page, const BookCourse& book, std::size_t file,
                          const Sequence& sequence);
void writeQuestionContent(BookPage& page, const BookCourse& book, std::size_t file,
                          const Question& question);
// The answer key's lines, each question a link to its page.
void writeAnswerKeyContent(BookPage& page, const BookCourse& book, std::size_t file);
// The WAV goes into `directory` beside the page, named by wavNameOf.
void writeMusicContent(BookPage& page, const BookCourse& book, std::size_t file,
                       const MusicLines& lines, BookDirectory& directory);
std::string wavNameOf(const BookFile& file);

// An Action as a cell of a list: a link to the page of the file it opens (found among the ways
// of `file` at `line` under `how`), or what it does in words.
void writeActionTarget(BookPage& page, const BookCourse& book, std::size_t file,
                       std::string_view how, const Action& action);

}  // namespace coursh
