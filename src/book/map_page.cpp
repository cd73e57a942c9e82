// Each map is drawn at its own size, never scaled to the page: it scrolls where it is wider, so
// its labels read at 100% however large the course. Everything drawn is a link, and everything
// the drawing leaves out is in the list below it.
#include "book/map_page.h"

#include <algorithm>

#include "services/base/printable_text.h"

namespace coursh {
namespace {

void linkTo(HtmlWriter& html, const CourseMap& map, const BookFile& file) {
  html.element("a", fileTitle(map, file), {{"href", file.page}});
}

// The maps a way drawn on this one leads on to.
std::vector<std::size_t> mapsAfter(const BookCourse& book, const BookPlan& plan, std::size_t part) {
  // A drawn way that leaves the map is the first way to the file it reaches (splitMap draws no
  // other way off a map), so the maps found here are those that go on from this one, in the order
  // of the drawn ways.
  std::vector<std::size_t> after;
  for (std::size_t w : plan.maps.parts[part].drawnWays) {
    const std::size_t to = plan.maps.partOf[book.map.ways[w].to];
    // Ways that stay on this map are passed over, and a map already found is not added again:
    // drawn ways from map 0 to maps 0, 3 and 1 give 3, 1.
    if (to != part && std::find(after.begin(), after.end(), to) == after.end()) after.push_back(to);
  }
  return after;
}

void writeMapList(HtmlWriter& html, const BookCourse& book, const BookPlan& plan,
                  const std::vector<std::size_t>& parts) {
  html.open("ul", {{"class", "maps"}});
  for (std::size_t part : parts) {
    const MapPart& shown = plan.maps.parts[part];
    html.open("li");
    html.element("a", "The map from " + fileTitle(book.map, book.map.files[shown.head]),
                 {{"href", mapLink(shown)}});
    html.text(" (" + std::to_string(shown.files.size()) + " files)");
    html.close();
  }
  html.close();
}

// Listed first are the ways to files of other maps that were first reached some other way, then
// the cross ways within this map if there are more than kMostCrossWaysDrawn: 10 are drawn, 11 all
// stand here. Only in that second case do rows say "this one".
void writeListedWays(HtmlWriter& html, const BookCourse& book, const BookPlan& plan,
                     const MapPart& part) {
  if (part.listedWays.empty()) return;
  html.open("table", {{"class", "ways listed"}});
  html.element("caption", "Ways from the files of this map that are listed, not drawn: " +
                              std::to_string(part.listedWays.size()));
  html.open("thead");
  html.open("tr");
  html.element("th", "From", {{"scope", "col"}});
  html.element("th", "How", {{"scope", "col"}});
  html.element("th", "To", {{"scope", "col"}});
  html.element("th", "On the map", {{"scope", "col"}});
  html.close();
  html.close();
  html.open("tbody");
  for (std::size_t w : part.listedWays) {
    const BookWay& way = book.map.ways[w];
    html.open("tr");
    html.open("td");
    linkTo(html, book.map, book.map.files[way.from]);
    html.close();
    html.element("td", way.label.empty() ? way.how : way.how + ": " + way.label);
    html.open("td");
    linkTo(html, book.map, book.map.files[way.to]);
    html.close();
    html.open("td");
    const MapPart& there = plan.maps.parts[plan.maps.partOf[way.to]];
    // Compares addresses, so `part` must be the element of plan.maps.parts itself, as
    // writeMapSection passes it; a copy would equal none of them.
    if (&there == &part) {
      html.text("this one");
    } else {
      html.element("a", "from " + fileTitle(book.map, book.map.files[there.head]),
                   {{"href", mapLink(there)}});
    }
    html.close();
    html.close();
  }
  html.close();
  html.close();
}

}  // namespace

// `drawn` must be the drawing of this same `part`. Only the figure depends on it: the listed ways
// and the links to other maps are written even when the drawing failed.
void writeMapSection(HtmlWriter& html, const BookCourse& book, const BookPlan& plan,
                     std::size_t part, const DrawnMap& drawn) {
  const MapPart& shown = plan.maps.parts[part];
  const BookFile& head = book.map.files[shown.head];
  html.open("section", {{"aria-labelledby", "map"}, {"class", "map-part"}});
  // This id is the place that mapLink's index.html#map points to, and the section is labelled by
  // it, so it cannot be changed alone.
  html.element("h2", "The map from " + fileTitle(book.map, head), {{"id", "map"}});
  html.element("p",
               "The files this map leads to, up to the next menus, each drawn with the way the "
               "learner first takes to it. Each shape is a kind of file, named in its label too; a "
               "file with errors says so and has a thick border, a file not found is an octagon "
               "with a dashed border, and a dotted file is on a map of its own. Everything "
               "drawn is a link.");
  if (drawn.svg.empty()) {
    html.element("p", "This map could not be drawn: " + drawn.failure + ".", {{"class", "error"}});
  } else {
    // The tabindex lets the keyboard reach the figure and scroll a map wider than the page.
    html.open("figure", {{"class", "map scroll"},
                         {"tabindex", "0"},
                         {"aria-label", "The map from " + fileTitle(book.map, head)}});
    html.markup(drawn.svg);
    html.element("figcaption", std::to_string(shown.files.size()) + " files and " +
                                   std::to_string(shown.drawnWays.size()) + " ways drawn.");
    html.close();
  }
  writeListedWays(html, book, plan, shown);
  const std::vector<std::size_t> after = mapsAfter(book, plan, part);
  if (!after.empty()) {
    html.element("h3", "The maps this one leads to");
    writeMapList(html, book, plan, after);
  }
  // Only the first map carries the full list, itself included, and only when there is another map
  // to go to.
  if (part == 0 && plan.maps.parts.size() > 1) {
    html.element("h3", "Every map of the book");
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < plan.maps.parts.size(); ++i) all.push_back(i);
    writeMapList(html, book, plan, all);
  }
  html.close();
}

std::string mapPage(const BookCourse& book, const BookPlan& plan, std::size_t part,
                    const DrawnMap& drawn) {
  const MapPart& shown = plan.maps.parts[part];
  const BookFile& head = book.map.files[shown.head];
  HtmlWriter html("The map from " + fileTitle(book.map, head) + " - " + book.title, bookStyle());
  html.open("nav", {{"aria-label", "Course book"}});
  html.open("ul");
  // The file from which the head was first reached. A head that is its own `up` has nothing before
  // it and gets no link; otherwise the link goes to the map that `up` is on, which may be the
  // index.
  const std::size_t up = plan.order.up[shown.head];
  if (up != shown.head) {
    html.open("li");
    html.element("a", "Up: the map before",
                 {{"href", mapLink(plan.maps.parts[plan.maps.partOf[up]])}, {"rel", "up"}});
    html.close();
  }
  html.open("li");
  html.element("a", "Contents", {{"href", "index.html#contents"}, {"rel", "contents"}});
  html.close();
  html.open("li");
  linkTo(html, book.map, head);
  html.close();
  html.close();
  html.close();
  html.open("main", {{"id", "content"}});
  html.element("h1", "The map from " + fileTitle(book.map, head));
  writeMapSection(html, book, plan, part, drawn);
  return html.finish();
}

}  // namespace coursh
