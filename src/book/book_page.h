// One page of the course book around its content: the title and the navigation, what --check
// reports about the file, and at the end the ways that lead to it and on from it, each a link.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "book/course_map.h"
#include "book/map_parts.h"
#include "book/reading_order.h"
#include "services/base/html_writer.h"

namespace coursh {

// The style of every page of the book.
std::string_view bookStyle();

// How the pages of a book hang together: the reading order and the maps.
struct BookPlan {
  ReadingOrder order;
  CourseMaps maps;
};

BookPlan planBook(const CourseMap& map);

class BookPage {
 public:
  // The page of `map.files[file]`, up to the start of its content: Next, Prev and Up in the
  // reading order, the way to its map and to its source, and what --check reports of it.
  BookPage(const CourseMap& map, const BookPlan& plan, std::size_t file,
           std::string_view courseTitle);

  HtmlWriter& html() { return html_; }
  // A link to the page of `map.files[file]`, named by its role and name.
  void linkTo(std::size_t file);
  // The content is written; the ways follow, then the end of the page.
  std::string finish();

 private:
  void writeNavigation();
  void writeFindings();
  void writeWays();

  const CourseMap& map_;
  const BookPlan& plan_;
  std::size_t file_;
  HtmlWriter html_;
};

// The findings of one file, one line each as --check prints them, or a line saying there are
// none; on every page and on the index for the findings of no page. With a source page, each
// finding is a link to its line there.
void writeFindings(HtmlWriter& html, const std::vector<Diagnostic>& findings, std::string_view none,
                   std::string_view sourcePage = {});

// Whether the book shows the file's lines: it was read, and it lies in the course's folder.
bool hasSource(const BookFile& file);
// "source-text-welcome.txt.html", and its line's place in it.
std::string sourcePageOf(const BookFile& file);
std::string lineAnchor(int line);

// "text welcome.txt", as links and headings name a file.
std::string fileTitle(const CourseMap& map, const BookFile& file);

}  // namespace coursh
