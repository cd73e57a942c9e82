// The index page. The contents come first; the first map is an inline SVG whose nodes are links,
// and the tables below it hold every file and every way, so the book is walked by keyboard as
// well as by mouse.
#include "book/index_page.h"

#include <algorithm>

#include "book/book_page.h"
#include "book/file_pages.h"
#include "book/map_page.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Rows come in the order of `subjectActions`: "start" first, then F1 to F4. `close` takes no
// element name, so it ends whatever was opened last, and the closes here and in the functions
// below must match the opens in number and order.
void writeSettings(BookPage& page, const BookCourse& book) {
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "start"}});
  html.element("h2", "Where the course starts", {{"id", "start"}});
  html.open("table");
  html.element("caption", "The start Action and the function keys, as the program reads them");
  html.open("tbody");
  for (const auto& [how, action] : book.subjectActions) {
    html.open("tr");
    // Only the shown words change for "start". The call below passes `how` untouched, because the
    // ways of file 0 were recorded under that same string and are looked up by it.
    html.element("th", how == "start" ? "At the start" : how, {{"scope", "row"}});
    html.open("td");
    writeActionTarget(page, book, 0, how, action);
    html.close();
    html.close();
  }
  html.close();
  html.close();
  html.close();
}

// Depth counts from 0, so at most 41 lists are ever open inside one another. A file at depth 45 is
// listed at depth 40, as a sibling of the one before it if that one was at 40 or deeper.
constexpr int kDeepestContents = 40;

// The contents: every file in the reading order, each list within the item of the file it is
// reached from; past kDeepestContents levels a long chain goes on at the deepest level.
void writeContents(HtmlWriter& html, const BookCourse& book, const BookPlan& plan) {
  html.open("section", {{"aria-labelledby", "contents"}});
  html.element("h2", "Contents", {{"id", "contents"}});
  html.element("p",
               "Every file in the order a learner first meets it, from the start Action on; "
               "Next and Prev on each page follow this order, Up leads back one level.");
  // One element for each list now open, outermost first; true while that list has an item still
  // open. An item stays open after its link is written, so that the files reached from it can nest
  // inside.
  std::vector<bool> itemOpen;
  for (std::size_t file : plan.order.files) {
    // `depth` is indexed by the file's number in the map, not by its position in the reading
    // order.
    const std::size_t depth =
        static_cast<std::size_t>(std::min(plan.order.depth[file], kDeepestContents));
    // Going deeper: a list may only stand inside an item, so a list without an open item gets an
    // empty one first. That happens when the depth grows by more than one at a time; from depth 0
    // to 1 the previous file's item is still open and takes the new list.
    while (itemOpen.size() <= depth) {
      if (!itemOpen.empty() && !itemOpen.back()) {
        html.open("li");
        itemOpen.back() = true;
      }
      html.open("ol", {{"class", "contents"}});
      itemOpen.push_back(false);
    }
    // Coming back up: from depth 2 to 0 there are three lists open, and two are closed, each after
    // its own open item.
    while (itemOpen.size() > depth + 1) {
      if (itemOpen.back()) html.close();
      html.close();
      itemOpen.pop_back();
    }
    // Exactly depth + 1 lists are open here. The last has an open item if the previous file was a
    // sibling or lay deeper, and none if the list was just opened.
    if (itemOpen.back()) html.close();
    html.open("li");
    itemOpen.back() = true;
    const BookFile& shown = book.map.files[file];
    html.element("a", fileTitle(book.map, shown),
                 {{"href", shown.page}, {"data-file", shown.page}});
    if (!shown.opened && shown.role != FileRole::Subject) html.text(" (not found)");
  }
  while (!itemOpen.empty()) {
    if (itemOpen.back()) html.close();
    html.close();
    itemOpen.pop_back();
  }
  html.close();
}

// Counts only what was given to this file; findings that matched no file are in no row and appear
// under "Other findings".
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
  html.element("caption", "The files in the order the checker reaches them, then those not found");
  html.open("thead");
  html.open("tr");
  html.element("th", "File", {{"scope", "col"}});
  html.element("th", "Kind", {{"scope", "col"}});
  html.element("th", "Errors", {{"scope", "col"}, {"class", "number"}});
  html.element("th", "Warnings", {{"scope", "col"}, {"class", "number"}});
  html.close();
  html.close();
  html.open("tbody");
  for (std::size_t i = 0; i < book.map.files.size(); ++i) {
    const BookFile& file = book.map.files[i];
    html.open("tr", {{"data-file", file.name}, {"data-role", roleWordOf(file)}});
    html.open("td");
    html.element("a", nameText(book.map, file.shownName), {{"href", file.page}});
    if (!file.opened) html.text(" (not found)");
    // Both remarks can follow one link, since being found and lying outside the folder are
    // recorded separately.
    if (!file.outside.empty()) html.text(" (outside the course's folder: not shown)");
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
  for (const BookWay& way : book.map.ways) {
    html.open("tr");
    html.open("td");
    page.linkTo(way.from);
    html.close();
    // A way "entry A" with the label "Verbs" reads "entry A: Verbs"; a step has no label and reads
    // just "step 2".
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

// The page is built for file 0, the subject file. `notWritten` can name only failures known when
// this is called, so the other files must have been tried before.
std::string indexPage(const BookCourse& book, const BookPlan& plan, const DrawnMap& drawn,
                      const std::vector<std::string>& notWritten) {
  BookPage page(book.map, plan, 0, book.title);
  HtmlWriter& html = page.html();
  // Warnings alone keep the plain class; one error is enough to change it.
  html.open("p", {{"class", book.map.errors > 0 ? "error" : "summary"}});
  html.text("--check: " + book.map.summary + ".");
  if (book.map.errors > 0) html.text(" The learner meets the errors where they are named.");
  html.close();
  if (!notWritten.empty()) {
    html.open("section", {{"class", "not-whole error"}, {"aria-labelledby", "not-whole"}});
    html.element("h2", "This book is not whole", {{"id", "not-whole"}});
    html.element("p", std::to_string(notWritten.size()) +
                          " of its files could not be written, and the links to them lead "
                          "nowhere:");
    html.open("ul");
    for (const std::string& why : notWritten) html.element("li", why);
    html.close();
    html.close();
  }
  writeContents(html, book, plan);
  writeSettings(page, book);
  // Part 0 must be the part that `drawn` was made from.
  writeMapSection(html, book, plan, 0, drawn);
  writeFiles(page, book);
  writeAllWays(page, book);
  if (!book.otherFindings.empty()) {
    html.element("h2", "Other findings");
    writeFindings(html, book.otherFindings, "");
  }
  return page.finish();
}

}  // namespace coursh
