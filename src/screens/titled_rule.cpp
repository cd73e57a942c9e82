// The title rows of the viewers' boxes.
#include "screens/titled_rule.h"

#include "services/console/screen.h"

namespace coursh {

std::string titledRule(std::string_view title) {
  const auto width = static_cast<std::size_t>(kScreenColumns);
  const std::size_t half = title.size() < width ? (width - title.size()) / 2 : 0;
  return std::string(half, '<') + std::string(title) + std::string(half, '>');
}

}  // namespace coursh
