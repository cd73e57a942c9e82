// The frame of a book page. Every page links back to the map, and every file named on a page
// is a link to its own page, so a reader can walk the book as a learner walks the course.
#include "book/book_page.h"

#include <optional>
#include <string>

#include "book/screen_html.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Appends the book's rules after the base and screen styles, because a later CSS rule wins over an
// earlier one of equal weight.
std::string makeBookStyle() {
  std::string style(htmlBaseStyle());
  style += screenStyle();
  style +=
      "header p{margin:.2em 0}\n"
      ".findings li{font-family:'DejaVu Sans Mono',monospace;font-size:.92em}\n"
      ".map{border:1px solid #999;padding:.5em;background:#fafafa}\n"
      "ol.contents ol{padding-left:1.2em}\n"
      ".source td{font-family:'DejaVu Sans Mono',monospace;white-space:pre}\n"
      ".source th a{color:#555}.source tr:target{background:#fff3b0}\n"
      ".music td:nth-child(2){font-family:'DejaVu Sans Mono',monospace}\n"
      "figure.shown{margin:.8em 0}figcaption{font-size:.9em;max-width:60em}\n"
      ".block{display:block;padding:.5em;margin:.4em 0;white-space:pre-wrap;"
      "font-family:'DejaVu Sans Mono',monospace;print-color-adjust:exact;"
      "-webkit-print-color-adjust:exact}\n"
      "@media print{.map{border:none}}\n";
  return style;
}

}  // namespace

std::string_view bookStyle() {
  // Built on the first call and kept until the program ends, so the returned view stays valid for
  // callers that hold it.
  static const std::string style = makeBookStyle();
  return style;
}

std::string fileTitle(const CourseMap& map, const BookFile& file) {
  return roleWordOf(file) + " " + nameText(map, file.name);
}

// The same test decides whether a source page is planned, written and linked; keep those on this
// one function, or a page may link to a source that was not made.
bool hasSource(const BookFile& file) {
  return file.opened && file.outside.empty() && !file.path.empty();
}

// The page name is kept whole behind the prefix, so distinct pages get distinct source names:
// index.html gives source-index.html.
std::string sourcePageOf(const BookFile& file) { return "source-" + file.page; }

std::string lineAnchor(int line) { return "L" + std::to_string(line); }

// The order must be computed first, since splitting the map reads it.
BookPlan planBook(const CourseMap& map) {
  BookPlan plan;
  plan.order = readingOrder(map);
  plan.maps = splitMap(map, plan.order);
  return plan;
}

void writeFindings(HtmlWriter& html, const std::vector<Diagnostic>& findings, std::string_view none,
                   std::string_view sourcePage) {
  if (findings.empty()) {
    html.element("p", none);
    return;
  }
  html.open("ul", {{"class", "findings"}});
  for (const Diagnostic& finding : findings) {
    const bool error = finding.severity == Severity::Error;
    html.open("li", {{"class", error ? "error" : "warning"}});
    if (sourcePage.empty()) {
      html.text(diagnosticLine(finding));
    } else {
      const std::string target = std::string(sourcePage) + "#" + lineAnchor(finding.line);
      html.element("a", diagnosticLine(finding), {{"href", target}});
    }
    html.close();
  }
  html.close();
}

// Keeps references to the map and the plan, so both must outlive the page. The main element is
// left open on return: what the caller writes through html() lands inside it, below the notes
// written here.
BookPage::BookPage(const CourseMap& map, const BookPlan& plan, std::size_t file,
                   std::string_view courseTitle)
    : map_(map),
      plan_(plan),
      file_(file),
      html_(fileTitle(map, map.files[file]) + " - " + std::string(courseTitle), bookStyle()) {
  // Jumps over the navigation to the main element, whose id must stay "content" for this link to
  // work.
  html_.element("a", "Skip to the content", {{"class", "skip"}, {"href", "#content"}});
  writeNavigation();
  html_.open("main", {{"id", "content"}});
  html_.open("header");
  // File 0 is the subject file, whose page is the index, so its heading names the whole course.
  if (file == 0) {
    html_.element("h1", "The course book of " + std::string(courseTitle));
    html_.element("p", "The subject file " + nameText(map, map.files[0].shownName) +
                           " and every file the learner can reach from it.");
  } else {
    html_.element("h1", fileTitle(map, map.files[file]));
    html_.element("p", "From the course book of " + std::string(courseTitle) + ".");
  }
  html_.close();
  // Findings are written while the page is constructed; one added to the map later does not
  // appear. That is why filePage builds a second page after recording a failure.
  writeFindings();
  const BookFile& shown = map.files[file];
  if (!shown.outside.empty()) {
    html_.element("p",
                  "This file is " + printableText(shown.outside) +
                      ", outside the course's folder: the book does not show it.",
                  {{"class", "warning outside"}});
  }
  if (!map.files[file].opened) {
    html_.element("p",
                  "This file was not found, so the learner cannot open it: the program stops "
                  "with \"File not found\" where it is named.",
                  {{"class", "error"}});
  }
}

void BookPage::linkTo(std::size_t file) {
  html_.element("a", fileTitle(map_, map_.files[file]), {{"href", map_.files[file].page}});
}

// Next, Prev and Up in that order, each with rel so a browser may offer them; then the book's
// contents, the map this file is on and its source.
void BookPage::writeNavigation() {
  const ReadingOrder& order = plan_.order;
  // The file's position in the reading order, not its index in the map. For the last of five files
  // place is 4, so 4 + 1 < 5 fails and Next reads "none"; Prev is the file at position 3.
  const std::size_t place = order.place[file_];
  auto item = [&](std::string_view word, std::string_view rel, std::optional<std::size_t> to) {
    html_.open("li");
    if (!to) {
      html_.text(std::string(word) + ": none");
    } else {
      html_.text(std::string(word) + ": ");
      html_.element("a", fileTitle(map_, map_.files[*to]),
                    {{"href", map_.files[*to].page}, {"rel", rel}, {"class", rel}});
    }
    html_.close();
  };
  html_.open("nav", {{"aria-label", "Course book"}});
  html_.open("ul");
  item("Next", "next",
       place + 1 < order.files.size() ? std::optional(order.files[place + 1]) : std::nullopt);
  item("Prev", "prev", place > 0 ? std::optional(order.files[place - 1]) : std::nullopt);
  // A file that is its own parent is the top of the order and has no Up link.
  item("Up", "up", order.up[file_] != file_ ? std::optional(order.up[file_]) : std::nullopt);
  html_.open("li");
  html_.element("a", "Contents", {{"href", "index.html#contents"}, {"rel", "contents"}});
  html_.close();
  html_.open("li");
  // partOf turns the file's index into the index of the map part that holds it.
  html_.element("a", "This file's map",
                {{"href", mapLink(plan_.maps.parts[plan_.maps.partOf[file_]])}});
  html_.close();
  if (hasSource(map_.files[file_])) {
    html_.open("li");
    html_.element("a", "Its source", {{"href", sourcePageOf(map_.files[file_])}});
    html_.close();
  }
  html_.open("li");
  html_.element("a", "The whole book on one page", {{"href", "book.html"}});
  html_.close();
  html_.close();
  html_.close();
}

void BookPage::writeFindings() {
  html_.open("section", {{"aria-labelledby", "findings"}});
  html_.element("h2", "What --check reports", {{"id", "findings"}});
  const BookFile& file = map_.files[file_];
  // The qualifier is needed: inside the class the member of the same name hides the free function,
  // and the member takes no arguments.
  coursh::writeFindings(html_, file.findings, "--check reports nothing about this file.",
                        hasSource(file) ? sourcePageOf(file) : std::string());
  html_.close();
}

void BookPage::writeWays() {
  html_.open("section", {{"aria-labelledby", "ways"}});
  html_.element("h2", "Ways here and on", {{"id", "ways"}});
  html_.open("table");
  html_.element("caption", "How the learner comes to this file and where it leads");
  html_.open("thead");
  html_.open("tr");
  html_.element("th", "From", {{"scope", "col"}});
  html_.element("th", "How", {{"scope", "col"}});
  html_.element("th", "To", {{"scope", "col"}});
  html_.close();
  html_.close();
  html_.open("tbody");
  int rows = 0;
  // waysOf holds indexes into map.ways, for ways leaving this file as well as ways reaching it.
  // indexWays enters a way from a file to itself once, so it gets a single row.
  for (std::size_t w : map_.waysOf[file_]) {
    const BookWay& way = map_.ways[w];
    ++rows;
    html_.open("tr");
    html_.open("td");
    linkTo(way.from);
    html_.close();
    html_.element("td", way.label.empty() ? way.how : way.how + ": " + way.label);
    html_.open("td");
    linkTo(way.to);
    html_.close();
    html_.close();
  }
  // A file with no ways still gets a row, spanning the three columns, so the table is not left
  // with an empty body.
  if (rows == 0) {
    html_.open("tr");
    html_.element("td", "none", {{"colspan", "3"}});
    html_.close();
  }
  html_.close();
  html_.close();
  html_.close();
}

// Call it once, after the content and with every element the content opened closed again, so that
// the ways fall directly inside the main element.
std::string BookPage::finish() {
  // The index lists every way already.
  if (file_ != 0) writeWays();
  return html_.finish();
}

}  // namespace coursh
