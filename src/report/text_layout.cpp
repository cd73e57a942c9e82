// The text layout: indentation comes from the depth of the blocks, never from the callers' strings.
#include "report/text_layout.h"

#include <cassert>
#include <ostream>

#include "services/base/printable_text.h"

namespace coursh {

void TextLayout::line(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // A text of blanks alone ends up here too, so no indentation is written on an otherwise empty
  // line.
  if (text.empty()) {
    blankLine();
    return;
  }
  indented_.assign(depth_ * 2, ' ');
  indented_ += text;
  indented_ += '\n';
  out_.write(indented_.data(), static_cast<std::streamsize>(indented_.size()));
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
  // A text that fills or passes its column pushes the rest right: at width 10, 4 columns used give
  // 6 blanks, while 10 or 12 give 1.
  text.append(used < width ? width - used : 1, ' ');
  return text;
}

void appendPaddedPrintable(std::string& text, std::string_view bytes, std::size_t width) {
  // Only what is added from here on is measured, since `text` may already hold earlier columns.
  const std::size_t start = text.size();
  appendPrintableText(text, bytes);
  std::size_t used = printableWidth(std::string_view(text).substr(start));
  text.append(used < width ? width - used : 1, ' ');
}

}  // namespace coursh
