// The first page of the book: the course at a glance (what --check says of it), its contents,
// the first map, and every file and every way as tables for a reader who cannot see the maps.
#pragma once

#include <string>
#include <vector>

#include "book/book_page.h"
#include "book/course_reading.h"
#include "book/map_drawing.h"

namespace coursh {

// `drawn` is the first map's; `notWritten` says of each file of the book not written why not.
std::string indexPage(const BookCourse& book, const BookPlan& plan, const DrawnMap& drawn,
                      const std::vector<std::string>& notWritten);

}  // namespace coursh
