// The index page. The map is an inline SVG whose nodes are links; the table of files below it
// holds the same links in reading order, so the book is walked by keyboard as well as by mouse.
#include "book/index_page.h"

#include "book/book_page.h"
#include "book/file_pages.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Writes the index page as one HTML string: a summary line, then sections for the start actions,
// the map, the files and the ways, and last any findings without a page. indexPage creates one
// BookPage and hands it, or its HtmlWriter, to the section writers in turn, so the order of the
// calls is the order on the page. close() takes no name, so each writer must close what it opened,
// innermost first, or the next section would land inside its own. The book is only read here and
// must already have its page names.
void writeSettings(BookPage& page, const BookCourse& book) {
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "start"}});
  html.element("h2", "Where the course starts", {{"id", "start"}});
  html.open("table");
  html.element("caption", "The start Action and the function keys, as the program reads them");
  html.open("tbody");
  for (const auto& [how, action] : book.subjectActions) {
    html.open("tr");
    html.element("th", how == "start" ? "At the start" : how, {{"scope", "row"}});
    html.open("td");
    // The subject file is file 0, and its ways are found under the same `how` they were recorded
    // with. That is why the raw word goes in here and not the heading "At the start".
    writeActionTarget(page, book, 0, how, action);
    html.close();
    html.close();
  }
  // The row's cell and row were closed in the loop; these three end the table body, the table and
  // the section.
  html.close();
  html.close();
  html.close();
}

void writeMap(HtmlWriter& html, const BookCourse& book, const DrawnMap& drawn) {
  html.open("section", {{"aria-labelledby", "map"}});
  html.element("h2", "The course map", {{"id", "map"}});
  html.element("p",
               "Every file the learner can reach, and every way from one to another. "
               "Each shape is a kind of file, named in its label too; a file with errors "
               "says so in its label and has a thick border. Every file is a link.");
  if (drawn.svg.empty()) {
    // The full stop is added here, so a failure text has none of its own: "dot wrote no map" reads
    // as "The map could not be drawn: dot wrote no map."
    html.element("p", "The map could not be drawn: " + drawn.failure + ".", {{"class", "error"}});
  } else {
    // A wide map scrolls inside its figure; tabindex 0 lets the figure take the focus, so that it
    // can be scrolled from the keyboard.
    html.open("figure", {{"class", "map scroll"},
                         {"tabindex", "0"},
                         {"aria-label", "The course map of " + book.title}});
    // The SVG goes in as markup because its nodes must become elements of the page for their links
    // to work.
    html.markup(drawn.svg);
    html.element("figcaption", std::to_string(book.map.files.size()) + " files and " +
                                   std::to_string(book.map.ways.size()) + " ways.");
    html.close();
  }
  html.close();
}

// Counts one severity at a time: findings of error, warning, error give 2 for Error and 1 for
// Warning.
int countOf(const BookFile& file, Severity severity) {
  int count = 0;
  for (const Diagnostic& finding : file.findings) count += finding.severity == severity ? 1 : 0;
  return count;
}

void writeFiles(BookPage& page, const BookCourse& book) {
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "files"}});
  html.element("h2", "Every file", {{"id", "files"}});
  html.open("table", {{"class", "files"}});
  html.element("caption", "The files in the order the checker reaches them");
  html.open("thead");
  html.open("tr");
  html.element("th", "File", {{"scope", "col"}});
  html.element("th", "Kind", {{"scope", "col"}});
  html.element("th", "Errors", {{"scope", "col"}, {"class", "number"}});
  html.element("th", "Warnings", {{"scope", "col"}, {"class", "number"}});
  html.close();
  html.close();
  html.open("tbody");
  // Rows follow map.files, so the subject file comes first and the answer key, when there is one,
  // last.
  for (std::size_t i = 0; i < book.map.files.size(); ++i) {
    const BookFile& file = book.map.files[i];
    // The attributes carry the file's name as the book holds it, while the link below shows the
    // printable form of its shown name.
    html.open("tr", {{"data-file", file.name}, {"data-role", roleWordOf(file)}});
    html.open("td");
    html.element("a", printableText(file.shownName), {{"href", file.page}});
    if (!file.opened) html.text(" (not found)");
    html.close();
    html.element("td", roleWordOf(file));
    html.element("td", std::to_string(countOf(file, Severity::Error)), {{"class", "number"}});
    html.element("td", std::to_string(countOf(file, Severity::Warning)), {{"class", "number"}});
    html.close();
  }
  html.close();
  html.close();
  html.close();
}

void writeAllWays(BookPage& page, const BookCourse& book) {
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "all-ways"}});
  html.element("h2", "Every way", {{"id", "all-ways"}});
  html.open("table", {{"class", "ways"}});
  html.element("caption", "The ways of the map, as a table");
  html.open("thead");
  html.open("tr");
  html.element("th", "From", {{"scope", "col"}});
  html.element("th", "How", {{"scope", "col"}});
  html.element("th", "To", {{"scope", "col"}});
  html.close();
  html.close();
  html.open("tbody");
  // Both ends of a way are indexes into map.files, which linkTo turns into links.
  for (const BookWay& way : book.map.ways) {
    html.open("tr");
    html.open("td");
    page.linkTo(way.from);
    html.close();
    // A way to a menu entry labelled "Fractions" reads "entry B: Fractions"; a sequence's step has
    // no label and stays "step 3", without a trailing colon.
    html.element("td", way.label.empty() ? way.how : way.how + ": " + way.label);
    html.open("td");
    page.linkTo(way.to);
    html.close();
    html.close();
  }
  html.close();
  html.close();
  html.close();
}

}  // namespace

std::string indexPage(const BookCourse& book, const DrawnMap& drawn) {
  BookPage page(book.map, 0, book.title);
  HtmlWriter& html = page.html();
  // Warnings alone leave the line in its plain style: 0 errors and 3 warnings give "summary", a
  // single error gives "error".
  html.open("p", {{"class", book.map.errors > 0 ? "error" : "summary"}});
  html.text("--check: " + book.map.summary + ".");
  if (book.map.errors > 0) html.text(" The learner meets the errors where they are named.");
  html.close();
  writeSettings(page, book);
  writeMap(html, book, drawn);
  writeFiles(page, book);
  writeAllWays(page, book);
  // These are the findings whose file name matched none of the shown names; with none left over,
  // the heading is omitted as well.
  if (!book.otherFindings.empty()) {
    html.element("h2", "Other findings");
    writeFindings(html, book.otherFindings, "");
  }
  return page.finish();
}

}  // namespace coursh
