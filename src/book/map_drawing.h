// The course map: every file of the book as a node and every way as an edge, laid out by
// Graphviz (dot) as SVG to go inline into the index page. Each node links to its file's page.
#pragma once

#include <filesystem>
#include <string>

#include "book/course_map.h"

namespace coursh {

// The map in dot's language. Nodes are named by their pages; labels give name and role in
// words, and a file with errors says so in its label, not by colour alone.
std::string mapDotSource(const CourseMap& map);

struct DrawnMap {
  // The <svg> element, ready to go into a page; empty when it could not be drawn.
  std::string svg;
  // Why not, for the page to say.
  std::string failure;
};

// Writes `dotFile` and runs dot on it; the SVG is cleaned of its XML prologue, comments and
// xlink attributes so that it is valid inline in HTML.
DrawnMap drawMap(const CourseMap& map, const std::filesystem::path& dotFile);

// The SVG as dot writes it, made fit to stand inline in an HTML page.
std::string inlineSvg(const std::string& svg);

}  // namespace coursh
