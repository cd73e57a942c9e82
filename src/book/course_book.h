// coursh --book SUBJECT --output DIR: the course book, a static site of HTML pages, one for each
// file the learner can reach, with a map of the course and what --check reports on every page.
#pragma once

#include <iosfwd>
#include <string>

namespace coursh {

// 0 when the book is written, a course with errors too (its pages show them, and the line on
// `out` counts them); 2 when the subject file cannot be read or DIR cannot be written.
int runCourseBook(const std::string& subject, const std::string& output, std::ostream& out,
                  std::ostream& err);

}  // namespace coursh
