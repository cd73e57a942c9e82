// A map of the book (map_parts.h) on its page: the drawing, the ways it lists rather than draws,
// and links to the maps before and after it. The first map stands on the index.
#pragma once

#include <cstddef>
#include <string>

#include "book/book_page.h"
#include "book/course_reading.h"
#include "book/map_drawing.h"

namespace coursh {

// The map's section, id "map": the drawing, the ways listed, the maps it leads to.
void writeMapSection(HtmlWriter& html, const BookCourse& book, const BookPlan& plan,
                     std::size_t part, const DrawnMap& drawn);

std::string mapPage(const BookCourse& book, const BookPlan& plan, std::size_t part,
                    const DrawnMap& drawn);

}  // namespace coursh
