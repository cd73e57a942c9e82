// A map starts at each menu because a menu is where a learner chooses; the first way to each
// file (its way in the reading order) is drawn, so each map is a tree that dot lays out quickly
// whatever the course's shape, and the other ways join it only while they are few.
#include "book/map_parts.h"

namespace coursh {

CourseMaps splitMap(const CourseMap& map, const ReadingOrder& order) {
  CourseMaps maps;
  maps.partOf.assign(map.files.size(), 0);
  for (std::size_t file : order.files) {
    const std::size_t up = order.up[file];
    const bool startsMap = file == 0 || map.files[file].role == FileRole::Menu ||
                           maps.parts[maps.partOf[up]].files.size() >= kMostFilesOnAMap;
    if (startsMap) {
      MapPart part;
      part.head = file;
      part.page = file == 0 ? "index.html" : "map-" + map.files[file].page;
      maps.parts.push_back(std::move(part));
    }
    const std::size_t at = startsMap ? maps.parts.size() - 1 : maps.partOf[up];
    maps.partOf[file] = at;
    maps.parts[at].files.push_back(file);
  }
  for (MapPart& part : maps.parts) {
    const std::size_t at = maps.partOf[part.head];
    std::vector<std::size_t> crossing;
    for (std::size_t file : part.files) {
      for (std::size_t w : map.waysOf[file]) {
        const BookWay& way = map.ways[w];
        if (way.from != file) continue;
        if (order.upWay[way.to] == w) {
          part.drawnWays.push_back(w);
        } else if (maps.partOf[way.to] == at) {
          crossing.push_back(w);
        } else {
          part.listedWays.push_back(w);
        }
      }
    }
    auto& into = crossing.size() <= kMostCrossWaysDrawn ? part.drawnWays : part.listedWays;
    into.insert(into.end(), crossing.begin(), crossing.end());
  }
  return maps;
}

std::string mapLink(const MapPart& part) {
  return part.page == "index.html" ? "index.html#map" : part.page;
}

}  // namespace coursh
