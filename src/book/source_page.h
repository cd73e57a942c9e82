// The source view of a file of the book: every line as the author wrote it, numbered, each line
// a place a finding links to (source-PAGE#L12), with the findings of that line beside it.
#pragma once

#include <cstddef>
#include <string>

#include "book/course_reading.h"

namespace coursh {

// The file is read again from its path; past kMostSourceBytes the rest is not shown.
inline constexpr std::size_t kMostSourceBytes = std::size_t{4} * 1024 * 1024;

std::string sourcePage(const BookCourse& book, std::size_t file);

}  // namespace coursh
