// The course map cut into maps a reader can take in at 100%: one for the subject file and one for
// each menu, each holding the files it leads to (a long run of files without a menu goes on on a
// map of its own), with links to the maps before and after it. Ways that would cross the drawing
// are listed under it instead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "book/course_map.h"
#include "book/reading_order.h"

namespace coursh {

// A map holds at most this many files of its own; more would not read at 100%.
inline constexpr std::size_t kMostFilesOnAMap = 40;
// Ways between files of one map that are not the ways first taken to them are drawn up to this
// many; past it every one of them is listed.
inline constexpr std::size_t kMostCrossWaysDrawn = 10;

struct MapPart {
  // The file the map starts from: the subject file, a menu, or the file a long run goes on with.
  std::size_t head = 0;
  // Its own files, in reading order.
  std::vector<std::size_t> files;
  // Its page: index.html for the first map, map-... for the others.
  std::string page;
  // The ways from its files that are drawn, and those listed under it (each way is one or the
  // other on the map of the file it leaves).
  std::vector<std::size_t> drawnWays;
  std::vector<std::size_t> listedWays;
};

struct CourseMaps {
  std::vector<MapPart> parts;
  // For each file, the map it is on.
  std::vector<std::size_t> partOf;
};

CourseMaps splitMap(const CourseMap& map, const ReadingOrder& order);

// The link to a map: its page, and on the index the map's own place.
std::string mapLink(const MapPart& part);

}  // namespace coursh
