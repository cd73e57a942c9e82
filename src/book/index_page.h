// The first page of the book: the course at a glance (what --check says of it), the map of
// every file and every way, and the same as tables for a reader who cannot see the map.
#pragma once

#include <string>

#include "book/course_reading.h"
#include "book/map_drawing.h"

namespace coursh {

std::string indexPage(const BookCourse& book, const DrawnMap& drawn);

}  // namespace coursh
