// coursh --book on every course of fixtures/check (each with its own fault) and on the demo: a
// book is written for each, with an index, a page for every file the checker reaches, and every
// line --check prints on the page of the file it names; a subject that cannot be read and a
// directory that cannot be written are refused.
#include "book/course_book.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "check/course_check.h"
#include "services/base/html_writer.h"

namespace coursh {
namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class CourseBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = std::filesystem::current_path();
    // A name of its own: CTest runs each test in a process of its own, many at once, and tests
    // that start in the same millisecond share GoogleTest's random seed.
    std::string scratch =
        (std::filesystem::temp_directory_path() / "coursh-book-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    book_ = std::filesystem::path(scratch) / "book";
    std::filesystem::current_path(std::string(COURSH_FIXTURES) + "/check");
  }
  void TearDown() override {
    std::filesystem::current_path(before_);
    if (!book_.empty()) std::filesystem::remove_all(book_.parent_path());
  }

  ToolRun bookOf(const std::string& subject, const std::filesystem::path& output) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = runCourseBook(subject, output.string(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  ToolRun checkOf(const std::string& subject) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = runCourseCheck({subject}, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  std::filesystem::path before_;
  std::filesystem::path book_;
};

TEST_F(CourseBookTest, EveryFindingOfCheckIsOnThePageOfItsFile) {
  int books = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (!entry.is_directory()) continue;
    const std::string subject = entry.path().filename().string() + "/subject.dat";
    const std::filesystem::path output = book_ / entry.path().filename();
    const ToolRun check = checkOf(subject);
    const ToolRun book = bookOf(subject, output);
    if (check.status == 2) {
      EXPECT_EQ(book.status, 2) << subject;
      continue;
    }
    ++books;
    ASSERT_EQ(book.status, 0) << subject << ": " << book.err;
    EXPECT_NE(book.out.find(check.out.substr(check.out.rfind('\n', check.out.size() - 2) + 1)),
              std::string::npos)
        << subject << ": the summary of --check";
    ASSERT_TRUE(std::filesystem::exists(output / "index.html")) << subject;

    std::string pages;
    int pageCount = 0;
    for (const auto& page : std::filesystem::directory_iterator(output)) {
      if (page.path().extension() != ".html") continue;
      ++pageCount;
      pages += readAll(page.path());
    }
    // One page for each file checked: the subject file's is the index.
    const std::smatch counted = [&] {
      std::smatch match;
      std::regex_search(check.out, match, std::regex("(\\d+) files? checked"));
      return match;
    }();
    EXPECT_EQ(pageCount, std::stoi(counted[1])) << subject;
    std::istringstream lines(check.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(": error: ") == std::string::npos &&
          line.find(": warning: ") == std::string::npos)
        continue;
      EXPECT_NE(pages.find(">" + htmlEscaped(line) + "</li>"), std::string::npos)
          << subject << ": " << line;
    }
  }
  EXPECT_GE(books, 10);
}

TEST_F(CourseBookTest, RefusesWhatItCannotReadOrWrite) {
  const ToolRun missing = bookOf("no-such-course/subject.dat", book_);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "coursh: cannot read the subject file 'no-such-course/subject.dat': "
            "Path not found\n");

  std::filesystem::create_directories(book_);
  std::ofstream(book_ / "taken") << "a file, not a directory";
  const ToolRun blocked = bookOf("clean/subject.dat", book_ / "taken");
  EXPECT_EQ(blocked.status, 2);
  EXPECT_TRUE(blocked.err.starts_with("coursh: cannot write the book in '")) << blocked.err;
}

}  // namespace
}  // namespace coursh
