// A file hangs from the file that reaches it first going breadth first (so a menu's entries are
// its own, not those of the first text's jump words); the reading order is then the tree walked
// depth first. Both walks keep their own queue or stack, so a course that is one long chain of
// files is walked as surely as a shallow one, and every way is looked at once.
#include "book/reading_order.h"

#include <cstddef>
#include <utility>

namespace coursh {

ReadingOrder readingOrder(const CourseMap& map) {
  const std::size_t count = map.files.size();
  ReadingOrder order;
  order.place.assign(count, kNoWay);
  order.up.assign(count, 0);
  order.upWay.assign(count, kNoWay);
  order.depth.assign(count, 0);
  if (count == 0) return order;
  std::vector<std::vector<std::size_t>> below(count);
  std::vector<bool> reached(count, false);
  std::vector<std::size_t> queue = {0};
  reached[0] = true;
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const std::size_t file = queue[at];
    for (std::size_t w : map.waysOf[file]) {
      const BookWay& way = map.ways[w];
      if (way.from != file || reached[way.to]) continue;
      reached[way.to] = true;
      order.up[way.to] = file;
      order.upWay[way.to] = w;
      order.depth[way.to] = order.depth[file] + 1;
      below[file].push_back(way.to);
      queue.push_back(way.to);
    }
  }
  // Each file on the stack with the place in its list of files below to look at next.
  std::vector<std::pair<std::size_t, std::size_t>> stack = {{0, 0}};
  order.place[0] = 0;
  order.files.push_back(0);
  while (!stack.empty()) {
    auto& [file, next] = stack.back();
    if (next == below[file].size()) {
      stack.pop_back();
      continue;
    }
    const std::size_t child = below[file][next++];
    order.place[child] = order.files.size();
    order.files.push_back(child);
    stack.emplace_back(child, 0);
  }
  for (std::size_t file = 0; file < count; ++file) {
    if (order.place[file] != kNoWay) continue;
    order.place[file] = order.files.size();
    order.files.push_back(file);
    order.up[file] = file;
  }
  return order;
}

}  // namespace coursh
