// The pages of the files that list Actions: menus and jump files (a label and an Action per
// entry, lettered as the learner chooses them) and sequences (one Action per step).
#include <string>

#include "book/file_pages.h"
#include "book/screen_html.h"
#include "screens/jump_box.h"
#include "screens/menu_screen.h"
#include "services/base/cp437.h"
#include "services/base/printable_text.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// Entries count from 1: 1 gives A, 3 gives C, 26 gives Z. The letter is also part of the `how` by
// which writeActionTarget finds the entry's way.
std::string letterOf(int entry) { return std::string(1, static_cast<char>('A' + entry - 1)); }

// What an Action that opens no page of the book does.
std::string actionInWords(const CourseMap& map, const Action& action) {
  // Reached only when writeActionTarget finds no way for the Action. The kinds in the switch have
  // words of their own; the others go on to the tests below.
  switch (action.kindCode()) {
    case ActionKind::Batch:
      return "runs the batch file " + nameText(map, action.file);
    case ActionKind::Shell:
      return "opens the command interpreter";
    case ActionKind::Shellp:
      return "runs the command " + nameText(map, action.file);
    case ActionKind::Quit:
      return "ends the program";
    default:
      break;
  }
  // The order counts: an empty kind and "x" get their own words before the test for Other can take
  // them. What is left at the end is a known kind for which the map has no way from here.
  if (action.kind.empty()) return "nothing";
  if (action.kind == "x") return "nothing: an empty entry";
  if (action.kindCode() == ActionKind::Other)
    return "nothing: \"" + nameText(map, action.kind) + "\" is no kind";
  return nameText(map, action.kind) + " " + nameText(map, action.file) + " (not in this book)";
}

// Serves menus and jump files alike: entryAt(e) is called for 1 to count and must give something
// with a label and an action. `word` goes into the caption and, with the letter, into the `how`
// looked up for the entry, so "entry" and 2 look for "entry B"; changing the word for the
// caption's sake alone would lose the links.
void writeEntries(BookPage& page, const BookCourse& book, std::size_t file, std::string_view word,
                  int count, auto&& entryAt) {
  HtmlWriter& html = page.html();
  html.open("table", {{"class", "entries"}});
  html.element("caption", "The " + std::string(word) + "s, lettered as the learner chooses them");
  html.open("thead");
  html.open("tr");
  html.element("th", "Key", {{"scope", "col"}});
  html.element("th", "Label", {{"scope", "col"}});
  html.element("th", "Leads to", {{"scope", "col"}});
  html.close();
  html.close();
  html.open("tbody");
  for (int e = 1; e <= count; ++e) {
    const auto& entry = entryAt(e);
    html.open("tr");
    html.element("th", letterOf(e), {{"scope", "row"}});
    html.element("td", glyphText(book, entry.label));
    html.open("td");
    writeActionTarget(page, book, file, std::string(word) + " " + letterOf(e), entry.action);
    html.close();
    html.close();
  }
  if (count == 0) {
    html.open("tr");
    html.element("td", "This file has no " + std::string(word) + "s.", {{"colspan", "3"}});
    html.close();
  }
  html.close();
  html.close();
}

}  // namespace

// Writes into the element the caller has open. The target comes from the way the course map has
// for this file under exactly this `how`, not from the Action, which is used only for the words
// when no way matches. The first match is taken.
void writeActionTarget(BookPage& page, const BookCourse& book, std::size_t file,
                       std::string_view how, const Action& action) {
  for (std::size_t w : book.map.waysOf[file]) {
    const BookWay& way = book.map.ways[w];
    if (way.from == file && way.how == how) {
      page.linkTo(way.to);
      return;
    }
  }
  page.html().text(actionInWords(book.map, action));
}

void writeMenuContent(BookPage& page, const BookCourse& book, std::size_t file, const Menu& menu) {
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "content-heading"}});
  html.element("h2", "The menu", {{"id", "content-heading"}});
  Screen screen;
  drawMenuScreen(screen, menu, book.menuNotes, book.look);
  writeScreen(html, screen, "The menu, as the learner sees it",
              plainAttribute(book.look.colors.menuForeground, book.look.colors.menuBackground));
  // The stated return type matters: without it the lambda would return a copy of the entry.
  writeEntries(page, book, file, "entry", menu.entryCount,
               [&](int e) -> const MenuEntry& { return menu.entries[e]; });
  html.close();
}

void writeJumpContent(BookPage& page, const BookCourse& book, std::size_t file,
                      const JumpBox& box) {
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "content-heading"}});
  html.element("h2", "The jump words", {{"id", "content-heading"}});
  html.element("p", "The learner opens this box with the Right arrow and chooses by letter.");
  // Drawn over an empty screen; the learner sees it over the page below, moved up a row.
  Screen screen;
  drawJumpBox(screen, box, book.look);
  writeScreen(html, screen, "The box, as the learner sees it",
              plainAttribute(book.look.colors.jumpForeground, book.look.colors.jumpBackground));
  writeEntries(page, book, file, "jump word", box.entryCount,
               [&](int e) -> const JumpEntry& { return box.entries[e]; });
  html.close();
}

void writeSequenceContent(BookPage& page, const BookCourse& book, std::size_t file,
                          const Sequence& sequence) {
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "content-heading"}});
  html.element("h2", "The steps", {{"id", "content-heading"}});
  html.element("p",
               "The learner is led through each step in turn; the last step names where the "
               "lesson goes on.");
  html.open("ol", {{"class", "steps"}});
  // Steps count from 1 and go by number, so the first is looked up as "step 1"; slot 0 is not
  // read.
  for (int s = 1; s <= sequence.stepCount; ++s) {
    html.open("li");
    writeActionTarget(page, book, file, "step " + std::to_string(s), sequence.steps[s]);
    html.close();
  }
  html.close();
  // Written after the list is closed, since a paragraph may not stand directly in an ol.
  if (sequence.stepCount == 0) html.element("p", "This sequence has no steps.");
  html.close();
}

}  // namespace coursh
