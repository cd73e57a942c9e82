// Showing the author's text. The conversion is made at the moment of writing, after the files were
// read, so the screens count and wrap characters as the learner sees them while every other use of
// a line (a "/page" test, a name, the notes copy) works on the file's own bytes.
#include "course/shown_text.h"

#include "services/base/cp437.h"
#include "services/base/utf8.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

constexpr char kNoGlyph = '?';
constexpr char32_t kAsciiEnd = 0x80;

std::string cp437FromUtf8(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t point = nextUtf8(text, at);
    // ASCII stays itself, control bytes included, as in a course of code page 437.
    if (point < kAsciiEnd) {
      shown += static_cast<char>(point);
      continue;
    }
    if (point == kByteOrderMark) continue;
    const std::optional<std::uint8_t> byte = point == kNotUtf8 ? std::nullopt : shownByteOf(point);
    shown += byte ? static_cast<char>(*byte) : kNoGlyph;
  }
  return shown;
}

}  // namespace

std::optional<std::uint8_t> shownByteOf(char32_t point) {
  std::optional<std::uint8_t> byte = cp437ByteOf(point);
  // A bullet drawn by byte 7 would ring the bell; such glyphs cannot be shown.
  if (point >= kAsciiEnd && byte && isControlByte(*byte)) return std::nullopt;
  return byte;
}

std::string shownBytes(std::string_view text, bool utf8) {
  if (!utf8) return std::string(text);
  return cp437FromUtf8(text);
}

}  // namespace coursh
