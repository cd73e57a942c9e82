// One page of the course book around its content: the title and the navigation, what --check
// reports about the file, and at the end the ways that lead to it and on from it, each a link.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "book/course_map.h"
#include "services/base/html_writer.h"

namespace coursh {

// The style of every page of the book.
std::string_view bookStyle();

class BookPage {
 public:
  // The page of `map.files[file]`, up to the start of its content.
  BookPage(const CourseMap& map, std::size_t file, std::string_view courseTitle);

  HtmlWriter& html() { return html_; }
  // A link to the page of `map.files[file]`, named by its role and name.
  void linkTo(std::size_t file);
  // The content is written; the ways follow, then the end of the page.
  std::string finish();

 private:
  void writeFindings();
  void writeWays();

  const CourseMap& map_;
  std::size_t file_;
  HtmlWriter html_;
};

// The findings of one file, one line each as --check prints them, or a line saying there are
// none; on every page and on the index for the findings of no page.
void writeFindings(HtmlWriter& html, const std::vector<Diagnostic>& findings,
                   std::string_view none);

// "text welcome.txt", as links and headings name a file.
std::string fileTitle(const BookFile& file);

}  // namespace coursh
