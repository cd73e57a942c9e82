// The course read for its book: the files the checker's walk reached, each read again through
// the reader of its format, the ways that lead from one to another found in what they say, and
// the look of the screens (the colours and encoding the subject file set).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "book/course_map.h"
#include "course/answer_key_reader.h"
#include "course/jump_reader.h"
#include "course/menu_reader.h"
#include "course/question_reader.h"
#include "course/sequence_reader.h"
#include "course/text_pages.h"
#include "screens/course_look.h"
#include "screens/text_screen.h"

namespace coursh {

class CheckedCourse;

// What a file of the book holds, read by its format's reader; nothing for the subject file and
// for a file not found.
using MusicLines = std::vector<std::string>;
using FileContent =
    std::variant<std::monostate, Menu, JumpBox, Sequence, Question, TextPage, MusicLines>;

struct BookCourse {
  CourseMap map;
  // One for each file of the map.
  std::vector<FileContent> contents;
  // How every screen of the course looks, and the note lines at the foot of its menus.
  CourseLook look;
  std::array<std::string, 4> menuNotes;
  // Texts: the look of their screens; prompt is set per text from its jump file.
  TextLook textLook;
  // The question screens' colours.
  int questionForeground = 7;
  int questionBackground = 0;
  bool textInUtf8 = false;
  // The start Action and F1 to F4 as the program took them from the subject file.
  std::vector<std::pair<std::string, Action>> subjectActions;
  // Findings about files that have no page (none today, but a finding is never dropped).
  std::vector<Diagnostic> otherFindings;
  // The answer key's lines, when the course has a key (its file is then one of the map's).
  std::optional<AnswerKey> answerKey;
  // The course's own name: its start menu's first title, or the subject file's name.
  std::string title;
};

// The author's text as the learner sees its glyphs (code page 437, or UTF-8 shown through it).
std::string glyphText(const BookCourse& book, std::string_view bytes);

// After the whole course was checked: the book's view of it, with the checker's findings given
// to the files they name.
BookCourse readBookCourse(CheckedCourse& course);

}  // namespace coursh
