// The course maps: each map of map_parts.h in dot's language, laid out by Graphviz (dot) as SVG
// to go inline into its page, every node a link to its file's page (or to the map it is on).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "book/course_map.h"
#include "book/map_parts.h"

namespace coursh {

class BookDirectory;

// dot has this long for every map of a book; what it has not drawn by then is not drawn.
inline constexpr std::chrono::seconds kDotTimeLimit{60};

// One map in dot's language. Nodes are named by their pages; labels give name and role in words,
// and a file with errors says so in its label, not by colour alone.
std::string mapDotSource(const CourseMap& map, const CourseMaps& maps, std::size_t part);

struct DrawnMap {
  // The <svg> element, ready to go into a page; empty when it could not be drawn.
  std::string svg;
  // Why not, for the page to say.
  std::string failure;
};

// Writes every map's source as `sourceName` in the book's folder (for the author to draw it
// otherwise) and runs dot on it once, in a process group of its own that is killed when the time
// limit passes or this program is told to end. One drawn map for each part.
std::vector<DrawnMap> drawMaps(const CourseMap& map, const CourseMaps& maps,
                               BookDirectory& directory, std::string_view sourceName,
                               std::chrono::milliseconds limit = kDotTimeLimit);

// The SVG as dot writes it, made fit to stand inline in an HTML page.
std::string inlineSvg(const std::string& svg);

}  // namespace coursh
