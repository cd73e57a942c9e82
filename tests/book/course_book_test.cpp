// coursh --book on every course of fixtures/check and of the table of support/fault_courses.h
// (each with its own fault) and on the demo: a book is written for each, with an index, a page
// for every file the checker reaches, and every line --check prints on the page of the file it
// names; a subject that cannot be read and a directory that cannot be written are refused.
#include "book/course_book.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/course_check.h"
#include "services/base/html_writer.h"
#include "support/fault_courses.h"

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

  // Makes the book of each course folder of the current directory, in a folder of book_ named
  // for it, and expects every line --check prints on the page of the file it names; counts the
  // books written in `books`.
  void bookEach(const std::vector<std::string>& folders, int& books) {
    for (const std::string& folder : folders) {
      const std::string subject = folder + "/subject.dat";
      const std::filesystem::path output = book_ / folder;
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
        const std::string name = page.path().filename().string();
        if (page.path().extension() != ".html" || name.starts_with("source-") ||
            name.starts_with("map-") || name == "book.html")
          continue;
        ++pageCount;
        pages += readAll(page.path());
      }
      // One page for each file checked, and one for each file named but not found: the subject
      // file's is the index.
      const std::string index = readAll(output / "index.html");
      int notFound = 0;
      for (std::size_t at = index.find(" (not found)</td>"); at != std::string::npos;
           at = index.find(" (not found)</td>", at + 1))
        ++notFound;
      const std::smatch counted = [&] {
        std::smatch match;
        std::regex_search(check.out, match, std::regex("(\\d+) files? checked"));
        return match;
      }();
      EXPECT_EQ(pageCount - notFound, std::stoi(counted[1])) << subject;
      std::istringstream lines(check.out);
      for (std::string line; std::getline(lines, line);) {
        if (line.find(": error: ") == std::string::npos &&
            line.find(": warning: ") == std::string::npos)
          continue;
        // Each a link to its line in the file's source, where the book shows the file.
        const std::string shown = ">" + htmlEscaped(line);
        EXPECT_TRUE(pages.find(shown + "</a></li>") != std::string::npos ||
                    pages.find(shown + "</li>") != std::string::npos)
            << subject << ": " << line;
      }
    }
  }

  std::filesystem::path before_;
  std::filesystem::path book_;
};

TEST_F(CourseBookTest, EveryFindingOfCheckIsOnThePageOfItsFile) {
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  int books = 0;
  bookEach(folders, books);
  // The courses of one fault each, written from their table next to the book.
  const std::filesystem::path written = book_.parent_path() / "courses";
  std::vector<std::string> courses;
  for (const testing::FaultCourse& course : testing::faultCourses()) {
    testing::writeFaultCourse(written, course);
    courses.emplace_back(course.course);
  }
  std::filesystem::current_path(written);
  bookEach(courses, books);
  EXPECT_GE(books, 60);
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

// Every file under `root` with its bytes (a link as where it leads), but those under `skip`.
std::map<std::string, std::string> treeOf(const std::filesystem::path& root,
                                          const std::filesystem::path& skip = {}) {
  std::map<std::string, std::string> files;
  for (auto it = std::filesystem::recursive_directory_iterator(root);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (!skip.empty() && it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink()) {
      files[it->path().string()] = "-> " + std::filesystem::read_symlink(it->path()).string();
    } else if (it->is_regular_file()) {
      files[it->path().string()] = readAll(it->path());
    }
  }
  return files;
}

// A course of its own in the scratch folder: the clean fixture, with `change` made to it.
class OwnCourseTest : public CourseBookTest {
 protected:
  void SetUp() override {
    CourseBookTest::SetUp();
    scratch_ = book_.parent_path();
    course_ = scratch_ / "course";
    std::filesystem::copy("clean", course_, std::filesystem::copy_options::recursive);
  }
  // Every `from` in the file becomes `to`; there is one at least.
  void replaceIn(const std::string& file, const std::string& from, const std::string& to) {
    std::string bytes = readAll(course_ / file);
    ASSERT_NE(bytes.find(from), std::string::npos) << from;
    for (std::size_t at = bytes.find(from); at != std::string::npos;
         at = bytes.find(from, at + to.size())) {
      bytes.replace(at, from.size(), to);
    }
    std::ofstream(course_ / file, std::ios::binary) << bytes;
  }
  std::string allPages() {
    std::string pages;
    for (const auto& page : std::filesystem::directory_iterator(book_)) pages += readAll(page);
    return pages;
  }
  std::string subject() const { return (course_ / "SUBJECT.DAT").string(); }

  std::filesystem::path scratch_;
  std::filesystem::path course_;
};

// A colour the console refuses stops the program where it draws with it; the book is written
// whole all the same, and the page where the learner would be stopped says so.
TEST_F(OwnCourseTest, AColourTheConsoleRefusesIsAFindingOfItsPage) {
  constexpr std::array<std::string_view, 4> kColours = {"color.text.f 40", "color.text.b 32",
                                                        "color.text.j 32", "color.text.f -1"};
  // The text is first opened with its jump words, so its pages show the prompt.
  replaceIn("SUBJECT.DAT", "f3file text intro.txt x", "f3file text intro.txt intro.jmp");
  std::string last = "color.text.f 14";
  for (std::string_view colour : kColours) {
    replaceIn("SUBJECT.DAT", last, std::string(colour));
    last = colour;
    const ToolRun run = bookOf(subject(), book_);
    EXPECT_EQ(run.status, 0) << colour << ": " << run.err;
    EXPECT_NE(run.out.find("the book: 1 file on which the program would stop"), std::string::npos)
        << colour << ": " << run.out;
    EXPECT_NE(readAll(book_ / "text-intro.txt.html")
                  .find("the program stops with &quot;Illegal function call&quot; as it shows "
                        "this file"),
              std::string::npos)
        << colour;
    EXPECT_EQ(readAll(book_ / "index.html").find("This book is not whole"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(book_ / "book.html")) << colour;
  }
}

// Files the course names outside its folder, by a whole path and by ../: their pages say where
// they are, and not a byte of them is in the book.
TEST_F(OwnCourseTest, NoFileFromOutsideTheCourseIsCopiedIntoTheBook) {
  std::ofstream(scratch_ / "secret.txt", std::ios::binary) << "THE-SECRET-LINE\r\n";
  replaceIn("Main.MNU", "TEXT,INTRO.TXT,INTRO.JMP",
            "text,/etc/os-release,x\r\nSecret\r\ntext,../secret.txt,x");
  const std::string beforeOs = readAll("/etc/os-release");
  const ToolRun check = checkOf(subject());
  EXPECT_NE(check.out.find("Main.MNU:4: warning: text file \"/etc/os-release\" is "),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("Main.MNU:6: warning: text file \"../secret.txt\" is " +
                           (std::filesystem::canonical(scratch_) / "secret.txt").string() +
                           ", outside the course's folder: the course book does not show it"),
            std::string::npos)
      << check.out;
  const ToolRun run = bookOf(subject(), book_);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string pages = allPages();
  EXPECT_EQ(pages.find("THE-SECRET-LINE"), std::string::npos);
  std::istringstream osLines(beforeOs);
  for (std::string line; std::getline(osLines, line);) {
    if (line.starts_with("PRETTY_NAME=")) {
      EXPECT_EQ(pages.find(line.substr(12)), std::string::npos);
    }
  }
  EXPECT_NE(readAll(book_ / "text-.._secret.txt.html")
                .find(", outside the course&#39;s folder: the book does not show it"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(book_ / "source-text-.._secret.txt.html"));
}

// DIR a link: refused, and nothing is written where it leads.
TEST_F(OwnCourseTest, ABookFolderThatIsALinkIsRefused) {
  std::filesystem::create_directories(scratch_ / "elsewhere");
  std::filesystem::create_directory_symlink(scratch_ / "elsewhere", book_);
  for (const std::string& named : {book_.string(), book_.string() + "/"}) {
    const ToolRun run = bookOf(subject(), named);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "coursh: cannot write the book in '" + named +
                           "': it is a link; give the folder it leads to\n");
    EXPECT_TRUE(std::filesystem::is_empty(scratch_ / "elsewhere"));
  }
}

// Links in DIR named as pages of the book: each refused with a message and left as it is, the
// file it leads to unchanged, the rest of the book written and its index saying it is not whole.
TEST_F(OwnCourseTest, ALinkInTheBookFolderIsNotWrittenThrough) {
  std::filesystem::create_directories(book_);
  std::ofstream(scratch_ / "victim.txt") << "mine";
  std::filesystem::create_symlink("../victim.txt", book_ / "menu-main.mnu.html");
  std::filesystem::create_symlink("../victim.txt", book_ / "book.html");
  const auto before = treeOf(scratch_, book_);
  const ToolRun run = bookOf(subject(), book_);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("menu-main.mnu.html': it is a link, which the book does not write "
                         "through\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(treeOf(scratch_, book_), before);
  EXPECT_TRUE(std::filesystem::is_symlink(book_ / "menu-main.mnu.html"));
  const std::string index = readAll(book_ / "index.html");
  EXPECT_NE(index.find("This book is not whole"), std::string::npos);
  EXPECT_NE(index.find("<li>menu-main.mnu.html: it is a link"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(book_ / "text-intro.txt.html"));

  // The index itself a link: the same.
  std::filesystem::remove(book_ / "index.html");
  std::filesystem::create_symlink("../victim.txt", book_ / "index.html");
  EXPECT_EQ(bookOf(subject(), book_).status, 2);
  EXPECT_EQ(treeOf(scratch_, book_), before);
}

// Building again into the same DIR removes the last book's pages that this one does not write,
// and nothing else of the folder.
TEST_F(OwnCourseTest, ABookBuiltAgainRemovesItsOwnOldPagesOnly) {
  ASSERT_EQ(bookOf(subject(), book_).status, 0);
  std::ofstream(book_ / "my-notes.txt") << "the author's own";
  std::filesystem::create_directory(book_ / "text-intro.txt.html.d");
  ASSERT_TRUE(std::filesystem::exists(book_ / "music-tune.mus.wav"));
  replaceIn("Main.MNU", "music,tune.mus", "x");
  replaceIn("intro.jmp", "music,tune.mus", "x");
  const ToolRun again = bookOf(subject(), book_);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(std::filesystem::exists(book_ / "music-tune.mus.html"));
  EXPECT_FALSE(std::filesystem::exists(book_ / "music-tune.mus.wav"));
  EXPECT_TRUE(std::filesystem::exists(book_ / "my-notes.txt"));
  const std::string list = readAll(book_ / "coursh-book.list");
  for (const auto& entry : std::filesystem::directory_iterator(book_)) {
    const std::string name = entry.path().filename().string();
    if (name == "my-notes.txt" || name == "text-intro.txt.html.d" || name == "coursh-book.list")
      continue;
    EXPECT_NE(list.find("\n" + name + "\n"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace coursh
