// Writing the course book: the course checked as --check checks it, read for the book, each
// page written in turn (the WAVs beside the music pages), then the map drawn and the index
// written last, so that a book cut short by a full disk has no index that links to nothing.
#include "book/course_book.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "book/course_reading.h"
#include "book/file_pages.h"
#include "book/index_page.h"
#include "book/map_drawing.h"
#include "check/checked_course.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

constexpr int kCannotWrite = 2;
constexpr std::string_view kMapSource = "map.dot";

// `contents` runs parallel to the map's files, so one index serves both. The answer key is tested
// first, because it gets its own kind of page whatever type its content holds. Content that
// matches no branch still yields a page with its heading, findings and ways.
std::string filePage(const BookCourse& book, std::size_t file,
                     const std::filesystem::path& directory) {
  BookPage page(book.map, file, book.title);
  const FileContent& content = book.contents[file];
  if (book.map.files[file].answerKey) {
    writeAnswerKeyContent(page, book, file);
  } else if (const auto* text = std::get_if<TextPage>(&content)) {
    writeTextContent(page, book, file, *text);
  } else if (const auto* menu = std::get_if<Menu>(&content)) {
    writeMenuContent(page, book, file, *menu);
  } else if (const auto* box = std::get_if<JumpBox>(&content)) {
    writeJumpContent(page, book, file, *box);
  } else if (const auto* sequence = std::get_if<Sequence>(&content)) {
    writeSequenceContent(page, book, file, *sequence);
  } else if (const auto* question = std::get_if<Question>(&content)) {
    writeQuestionContent(page, book, file, *question);
  } else if (const auto* music = std::get_if<MusicLines>(&content)) {
    writeMusicContent(page, book, file, *music, directory);
  }
  return page.finish();
}

// The stream buffers, so a full disk may show only at the flush; the result is taken after it. A
// file that could not be opened leaves the stream failed and gives false too.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

}  // namespace

// The directory is made before the course is checked, so an output that cannot be written is
// reported before that work is done.
int runCourseBook(const std::string& subject, const std::string& output, std::ostream& out,
                  std::ostream& err) {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::absolute(output, error);
  std::filesystem::create_directories(directory, error);
  // The second test catches a path that exists as something else without an error being set; the
  // message then falls back to its own words.
  if (error || !std::filesystem::is_directory(directory)) {
    err << "coursh: cannot write the book in '" << printableText(output)
        << "': " << (error ? error.message() : "Not a directory") << "\n";
    return kCannotWrite;
  }
  CheckedCourse course;
  std::string why;
  if (!course.check(subject, why)) {
    err << "coursh: cannot read the subject file '" << printableText(subject)
        << "': " << printableText(why) << "\n";
    return kCannotWrite;
  }
  const BookCourse book = readBookCourse(course);
  // Starts at 1 because file 0 is the index, written after the loop. With three files, pages 1 and
  // 2 are written here; with the subject file alone, none.
  for (std::size_t file = 1; file < book.map.files.size(); ++file) {
    const std::filesystem::path page = directory / book.map.files[file].page;
    if (!writeFile(page, filePage(book, file, directory))) {
      err << "coursh: cannot write '" << printableText(page.string()) << "'\n";
      return kCannotWrite;
    }
  }
  const DrawnMap drawn = drawMap(book.map, directory / kMapSource);
  if (!writeFile(directory / "index.html", indexPage(book, drawn))) {
    err << "coursh: cannot write '" << printableText((directory / "index.html").string()) << "'\n";
    return kCannotWrite;
  }
  // A map that could not be drawn does not fail the run: the index is already written, the reason
  // goes to `err`, and the status is still 0.
  if (drawn.svg.empty()) err << "coursh: the map is not drawn: " << drawn.failure << "\n";
  // The count includes the subject file and files named but not found. The path is built from
  // `output` as it was given, not the absolute one: "book" prints as "book/index.html".
  out << "the course book of " << book.map.files.size()
      << " files: " << printableText((std::filesystem::path(output) / "index.html").string())
      << "\n--check: " << book.map.summary << "\n";
  return 0;
}

}  // namespace coursh
