// How the author's lines will show. The code point of a character without a glyph is named as
// U+XXXX: the report itself shows the bytes of the files through code page 437.
#include "check/shown_text_check.h"

#include <array>
#include <cstdio>
#include <utility>

#include "program/author_text.h"
#include "services/base/utf8.h"

namespace coursh {
namespace {

constexpr char32_t kAsciiEnd = 0x80;
// The characters shown as "?" that a file's report names one by one.
constexpr int kQuestionMarksNamed = 5;

std::string codePointName(char32_t point) {
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(point));
  return name.data();
}

}  // namespace

ShownTextCheck::ShownTextCheck(CourseWalk& walk, const std::string& name)
    : walk_(walk), shownName_(walk.placeIn(name, 1).file), utf8_(walk.program.state.textInUtf8) {}

ShownTextCheck::~ShownTextCheck() {
  const int more = questionMarks_ - kQuestionMarksNamed;
  if (more <= 0) return;
  walk_.report.warning({shownName_, firstUnnamedLine_}, std::to_string(more) + " more character" +
                                                            (more == 1 ? "" : "s") +
                                                            " from here on show as \"?\"");
}

void ShownTextCheck::questionMark(int number, std::string message) {
  if (++questionMarks_ <= kQuestionMarksNamed) {
    walk_.report.warning({shownName_, number}, std::move(message));
    return;
  }
  if (firstUnnamedLine_ == 0) firstUnnamedLine_ = number;
}

void ShownTextCheck::warn(bool& once, int number, std::string message) {
  if (once) return;
  once = true;
  walk_.report.warning({shownName_, number}, std::move(message));
}

void ShownTextCheck::line(int number, std::string_view text) {
  if (!utf8_) {
    if (looksLikeUtf8(text)) {
      warn(looksLikeUtf8_, number,
           "the text looks like UTF-8, which shows as code page 437 characters; write \"encoding "
           "utf-8\" in the subject file to show it as UTF-8");
    }
    return;
  }
  for (std::size_t at = 0; at < text.size();) {
    const char32_t point = nextUtf8(text, at);
    if (point == kNotUtf8) {
      questionMark(number, "bytes that are not UTF-8 show as \"?\"");
    } else if (point >= kAsciiEnd && point != kByteOrderMark && !shownByteOf(point)) {
      questionMark(number,
                   codePointName(point) + " has no glyph in code page 437 and shows as \"?\"");
    }
  }
}

}  // namespace coursh
