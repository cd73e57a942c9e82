// The text layout: indentation comes from the depth of the blocks, never from the callers' strings.
#include "report/text_layout.h"

#include <cassert>
#include <ostream>

#include "services/base/printable_text.h"

namespace coursh {

void TextLayout::line(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) {
    blankLine();
    return;
  }
  out_ << std::string(depth_ * 2, ' ') << text << '\n';
}

void TextLayout::blankLine() { out_ << '\n'; }

void TextLayout::beginBlock(std::string_view heading) {
  line(heading);
  ++depth_;
}

void TextLayout::endBlock() {
  assert(depth_ > 0);
  --depth_;
}

std::string padded(std::string_view printable, std::size_t width) {
  std::size_t used = printableWidth(printable);
  std::string text(printable);
  text.append(used < width ? width - used : 1, ' ');
  return text;
}

}  // namespace coursh
