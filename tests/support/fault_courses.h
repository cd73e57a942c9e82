// Small courses written from a table, each with one fault beside the messages coursh --check must
// give: a course's subject file is the shared one, which starts the menu main.mnu, unless its row
// gives "subject.dat", and each row gives the files that differ. The checker's test runs each
// row; the book's test makes a book of each.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace coursh::testing {

// A file of the course; a row's "subject.dat" takes the place of the shared one.
struct CourseFile {
  const char* name;
  std::string bytes;
  bool executable = false;
};

struct FaultCourse {
  const char* course;
  std::vector<CourseFile> files;
  const char* diagnostics;  // every line --check prints before its summary
  int status;               // what --check returns
};

const std::vector<FaultCourse>& faultCourses();

// Writes the course into DIRECTORY/COURSE, which it makes: the shared subject file, then the
// row's files.
void writeFaultCourse(const std::filesystem::path& directory, const FaultCourse& course);

}  // namespace coursh::testing
