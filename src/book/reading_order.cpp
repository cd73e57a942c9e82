// The walk keeps its own stack, so a course that is one long chain of files is walked as surely
// as a shallow one, and every way is looked at once.
#include "book/reading_order.h"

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
  auto visit = [&](std::size_t file, std::size_t from, std::size_t way, int depth) {
    order.place[file] = order.files.size();
    order.files.push_back(file);
    order.up[file] = from;
    order.upWay[file] = way;
    order.depth[file] = depth;
  };
  // Each file on the stack with the place in its waysOf to look at next.
  std::vector<std::pair<std::size_t, std::size_t>> stack;
  visit(0, 0, kNoWay, 0);
  stack.emplace_back(0, 0);
  while (!stack.empty()) {
    const std::size_t file = stack.back().first;
    const std::vector<std::size_t>& ways = map.waysOf[file];
    std::size_t next = stack.back().second;
    std::size_t to = kNoWay;
    while (next < ways.size() && to == kNoWay) {
      const std::size_t w = ways[next++];
      const BookWay& way = map.ways[w];
      if (way.from != file || order.place[way.to] != kNoWay) continue;
      to = way.to;
      visit(to, file, w, order.depth[file] + 1);
    }
    stack.back().second = next;
    if (to == kNoWay) {
      stack.pop_back();
    } else {
      stack.emplace_back(to, 0);
    }
  }
  for (std::size_t file = 0; file < count; ++file) {
    if (order.place[file] == kNoWay) visit(file, file, kNoWay, 0);
  }
  return order;
}

}  // namespace coursh
