// The course's folder and what lies in it, compared path element by element, so that
// /course-old is not taken to lie within /course.
#include "check/course_tree.h"

#include <algorithm>

namespace coursh {

std::filesystem::path realPathOf(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::path whole = std::filesystem::absolute(path, ignored);
  std::filesystem::path real = std::filesystem::weakly_canonical(whole, ignored);
  return real.empty() ? whole.lexically_normal() : real;
}

bool liesWithin(const std::filesystem::path& tree, const std::filesystem::path& real) {
  auto treeEnd = tree.end();
  // "/course/" ends in an empty element, which no file's path has.
  if (!tree.empty() && tree.filename().empty()) --treeEnd;
  const auto [treeAt, realAt] = std::mismatch(tree.begin(), treeEnd, real.begin(), real.end());
  return treeAt == treeEnd;
}

}  // namespace coursh
