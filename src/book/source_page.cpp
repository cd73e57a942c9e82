// Lines are cut as the program cuts them (CR LF), so the numbers are those --check gives, and
// the bytes are shown as the learner would see their glyphs.
#include "book/source_page.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "book/book_page.h"
#include "check/course_walk.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// At most `most` bytes of the file, and whether there were more.
std::string readSome(const std::string& path, std::size_t most, bool& cut) {
  // A file that cannot be opened gives an empty string with `cut` false, just as an empty file
  // does.
  std::string bytes;
  cut = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[65536];
  // The loop ends at the end of the file or at a read error; the bytes got before either are kept.
  for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Only a byte beyond `most` counts as a cut: a file of exactly `most` bytes is whole. The
    // string may pass the limit by up to one buffer before it is trimmed.
    if (bytes.size() > most) {
      bytes.resize(most);
      cut = true;
      break;
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::string sourcePage(const BookCourse& book, std::size_t file) {
  // `file` is an index into the map's files and is not checked here, so the caller must pass a
  // valid one.
  const BookFile& shown = book.map.files[file];
  HtmlWriter html("The source of " + fileTitle(book.map, shown) + " - " + book.title, bookStyle());
  html.open("nav", {{"aria-label", "Course book"}});
  html.open("ul");
  html.open("li");
  html.element("a", "Back to " + fileTitle(book.map, shown), {{"href", shown.page}, {"rel", "up"}});
  html.close();
  html.open("li");
  html.element("a", "Contents", {{"href", "index.html#contents"}, {"rel", "contents"}});
  html.close();
  html.close();
  html.close();
  html.open("main", {{"id", "content"}});
  html.element("h1", "The source of " + fileTitle(book.map, shown));
  bool cut = false;
  // `cut` is set while the lines are read, so this must come before the paragraph that tells of
  // it; without a source it stays false.
  const std::vector<std::string> lines = hasSource(shown)
                                             ? linesOf(readSome(shown.path, kMostSourceBytes, cut))
                                             : std::vector<std::string>{};
  html.element("p",
               std::to_string(lines.size()) + (lines.size() == 1 ? " line" : " lines") +
                   (cut ? " shown: the file goes on past " +
                              std::to_string(kMostSourceBytes / (std::size_t{1024} * 1024)) + " MB"
                        : std::string()) +
                   ". A line --check reports on is marked.");
  // The map holds pointers to the findings in `book`, sorted by line; findings of one line keep
  // the order they have in the list.
  std::multimap<int, const Diagnostic*> byLine;
  for (const Diagnostic& finding : shown.findings) byLine.emplace(finding.line, &finding);
  html.open("table", {{"class", "source"}});
  html.element("caption", "The lines of " + nameText(book.map, shown.shownName));
  html.open("tbody");
  // A finding may name the line after the last (a file that ends too soon): it has a row too.
  std::size_t rows = lines.size();
  if (!byLine.empty()) rows = std::max(rows, static_cast<std::size_t>(byLine.rbegin()->first));
  for (std::size_t i = 0; i < rows; ++i) {
    const int number = static_cast<int>(i) + 1;
    // One string serves as the row's id and as its number's link, so each number links to its own
    // row.
    const std::string anchor = lineAnchor(number);
    html.open("tr", {{"id", anchor}});
    html.open("th", {{"scope", "row"}, {"class", "number"}});
    html.element("a", std::to_string(number), {{"href", "#" + anchor}});
    html.close();
    // A row past the last line read has an empty cell.
    html.element("td", i < lines.size() ? glyphText(book, lines[i]) : std::string());
    html.close();
    // The findings of a line follow it as rows of their own; for a line without any, the range is
    // empty.
    const auto [from, to] = byLine.equal_range(number);
    for (auto found = from; found != to; ++found) {
      html.open("tr",
                {{"class", found->second->severity == Severity::Error ? "error" : "warning"}});
      // The empty cell keeps the finding in the column of the source text, clear of the numbers.
      html.element("td", "", {{"class", "number"}});
      html.element("td", diagnosticLine(*found->second));
      html.close();
    }
  }
  html.close();
  html.close();
  return html.finish();
}

}  // namespace coursh
