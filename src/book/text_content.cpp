// A text's page of the book: every page the learner turns to with PgDn from the first, drawn
// on the screen model by the text reader's own drawing, until the page that shows the bottom
// line. Each grid carries the text's file and jump file, for a reader that checks it.
#include <string>

#include "book/file_pages.h"
#include "book/screen_html.h"
#include "course/ways_out.h"
#include "services/console/screen.h"

namespace coursh {
namespace {}  // namespace

void writeTextContent(BookPage& page, const BookCourse& book, std::size_t file,
                      const TextPage& text) {
  const BookFile& shown = book.map.files[file];
  TextLook look = book.textLook;
  look.prompt = textOffersJumpWords(shown.jumpFile, shown.guided);
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "content-heading"},
                        {"class", "text-pages"},
                        {"data-file", shown.name},
                        {"data-jump", look.prompt ? shown.jumpFile : std::string(kNoJumpWords)}});
  html.element("h2", "The pages, as the learner sees them", {{"id", "content-heading"}});
  html.element("p",
               std::to_string(text.linesInFile) + " lines in the file" +
                   (text.linesInFile > kMaxTextLines
                        ? ", of which the reader shows the first " + std::to_string(kMaxTextLines)
                        : std::string()) +
                   ". PgDn or Enter turns from one page to the next.");
  const int attribute = plainAttribute(look.foreground, look.background);
  int number = 0;
  forEachPage(text, [&](const TextPage& turned) {
    TextPage drawn = turned;
    Screen screen;
    drawTextPage(screen, drawn, look);
    writeScreen(html, screen, "Page " + std::to_string(++number), attribute);
  });
  html.close();
}

}  // namespace coursh
