// Writing the course book: the course checked as --check checks it and read for the book, then
// every page in the reading order (each also an article of the single page), its source, the
// maps, the single page and the index last. An index that says the book is not whole is written
// first, so a run cut short leaves no index that links to pages that are not there.
#include "book/course_book.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "book/book_directory.h"
#include "book/course_reading.h"
#include "book/file_pages.h"
#include "book/index_page.h"
#include "book/map_drawing.h"
#include "book/map_page.h"
#include "book/single_page.h"
#include "book/source_page.h"
#include "check/checked_course.h"
#include "services/base/printable_text.h"
#include "services/base/program_end.h"

namespace coursh {
namespace {

constexpr int kCannotWrite = 2;
constexpr std::string_view kMapSource = "map.dot";
constexpr std::string_view kIndex = "index.html";

void writeContent(BookPage& page, const BookCourse& book, std::size_t file,
                  BookDirectory& directory) {
  const FileContent& content = book.contents[file];
  const BookFile& shown = book.map.files[file];
  // Nothing of a file outside the course is shown, the answer key's lines neither.
  if (!shown.outside.empty()) return;
  if (shown.answerKey) {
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
}

// A file whose screens the program would stop on (a colour the console refuses) gets its page
// all the same: the failure is one more finding on it, and the page shows no screen.
std::string filePage(BookCourse& book, const BookPlan& plan, std::size_t file,
                     BookDirectory& directory, int& stopped) {
  try {
    BookPage page(book.map, plan, file, book.title);
    writeContent(page, book, file, directory);
    return page.finish();
  } catch (const FatalError& failure) {
    BookFile& shown = book.map.files[file];
    shown.findings.push_back({shown.shownName, 1, Severity::Error,
                              "the program stops with \"" + failure.message +
                                  "\" as it shows this file: the book shows none of its screens"});
    ++book.map.errors;
    ++stopped;
  }
  BookPage page(book.map, plan, file, book.title);
  return page.finish();
}

// Every name the book will write, for the list the next book removes.
std::set<std::string> bookFileNames(const BookCourse& book, const BookPlan& plan) {
  std::set<std::string> names = {std::string(kIndex), std::string(kSinglePage),
                                 std::string(kMapSource)};
  for (const BookFile& file : book.map.files) {
    names.insert(file.page);
    if (hasSource(file)) names.insert(sourcePageOf(file));
    if (file.role == FileRole::Music && file.opened && file.outside.empty()) {
      names.insert(wavNameOf(file));
    }
  }
  for (const MapPart& part : plan.maps.parts) names.insert(part.page);
  return names;
}

std::string unfinishedIndex(const BookCourse& book) {
  HtmlWriter html("The course book of " + book.title + " (not whole)", bookStyle());
  html.open("main", {{"id", "content"}});
  html.element("h1", "The course book of " + book.title);
  html.element("p",
               "This book is not whole: coursh --book was writing it and did not finish. Build "
               "it again to read it.",
               {{"class", "error"}});
  return html.finish();
}

// Writes the files of the book, keeping what could not be written.
class BookWriter {
 public:
  BookWriter(BookDirectory& directory, std::ostream& err) : directory_(directory), err_(err) {}

  void put(std::string_view name, std::string_view bytes) {
    std::string why;
    if (directory_.write(name, bytes, why)) return;
    refused(name, why);
  }
  void put(BookDraft& draft, std::string_view name) {
    std::string why;
    if (directory_.commit(draft, name, why)) return;
    refused(name, why);
  }
  const std::vector<std::string>& notWritten() const { return notWritten_; }

 private:
  void refused(std::string_view name, const std::string& why) {
    const std::string path = printableText((directory_.path() / name).string());
    err_ << "coursh: cannot write '" << path << "': " << why << "\n";
    notWritten_.push_back(std::string(name) + ": " + why);
  }

  BookDirectory& directory_;
  std::ostream& err_;
  std::vector<std::string> notWritten_;
};

}  // namespace

int runCourseBook(const std::string& subject, const std::string& output, std::ostream& out,
                  std::ostream& err) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(output, error);
  std::string why;
  std::optional<BookDirectory> directory = BookDirectory::open(whole, why);
  if (!directory) {
    err << "coursh: cannot write the book in '" << printableText(output) << "': " << why << "\n";
    return kCannotWrite;
  }
  CheckedCourse course;
  if (!course.check(subject, why)) {
    err << "coursh: cannot read the subject file '" << printableText(subject)
        << "': " << printableText(why) << "\n";
    return kCannotWrite;
  }
  BookCourse book = readBookCourse(course);
  const BookPlan plan = planBook(book.map);
  if (!directory->plan(bookFileNames(book, plan), why)) {
    err << "coursh: cannot write the book in '" << printableText(output) << "': " << why << "\n";
    return kCannotWrite;
  }
  BookWriter writer(*directory, err);
  writer.put(kIndex, unfinishedIndex(book));

  std::set<std::string, std::less<>> onSinglePage;
  for (const BookFile& file : book.map.files) onSinglePage.insert(file.page);
  std::optional<BookDraft> articles = directory->draft(why);
  int stopped = 0;
  for (std::size_t file : plan.order.files) {
    const BookFile& shown = book.map.files[file];
    if (hasSource(shown)) writer.put(sourcePageOf(shown), sourcePage(book, file));
    // The index is written last, when the maps are drawn.
    if (file == 0) continue;
    const std::string page = filePage(book, plan, file, *directory, stopped);
    writer.put(shown.page, page);
    if (articles) articles->append(singlePagePart(shown.page, page, onSinglePage));
  }
  const std::vector<DrawnMap> drawn = drawMaps(book.map, plan.maps, *directory, kMapSource);
  for (std::size_t part = 1; part < plan.maps.parts.size(); ++part) {
    writer.put(plan.maps.parts[part].page, mapPage(book, plan, part, drawn[part]));
  }

  const std::string index = indexPage(book, plan, drawn[0], writer.notWritten());
  std::optional<BookDraft> single = directory->draft(why);
  if (single && articles) {
    std::string style(bookStyle());
    style += "@media print{article+article{break-before:page}}\n";
    HtmlWriter frame("The course book of " + book.title + ", on one page", style);
    single->append(frame.take());
    single->append(singlePagePart(kIndex, index, onSinglePage));
    single->appendFrom(*articles);
    single->append(frame.finish());
    writer.put(*single, kSinglePage);
  }
  writer.put(kIndex, index);
  if (!directory->finish(why)) {
    err << "coursh: cannot write '" << printableText((whole / kBookManifest).string())
        << "': " << why << "\n";
  }
  if (drawn[0].svg.empty()) err << "coursh: the map is not drawn: " << drawn[0].failure << "\n";
  out << "the course book of " << book.map.files.size()
      << " files: " << printableText((std::filesystem::path(output) / kIndex).string())
      << "\n--check: " << book.map.summary << "\n";
  if (stopped > 0) {
    out << "the book: " << stopped << (stopped == 1 ? " file" : " files")
        << " on which the program would stop, each page saying why\n";
  }
  return writer.notWritten().empty() ? 0 : kCannotWrite;
}

}  // namespace coursh
