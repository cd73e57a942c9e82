// The UTF-8 decoder and the way back from a glyph to its byte of code page 437.
#include "services/base/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/base/cp437.h"

namespace coursh {
namespace {

std::vector<char32_t> decoded(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t at = 0; at < text.size();) points.push_back(nextUtf8(text, at));
  return points;
}

TEST(Utf8Test, DecodesWellFormedTextAndRefusesTheRest) {
  struct Case {
    std::string_view text;
    std::vector<char32_t> points;
  };
  const Case kCases[] = {
      {"A\x7f", {'A', 0x7F}},
      {"R\xc3\xa9sum\xc3\xa9", {'R', 0xE9, 's', 'u', 'm', 0xE9}},
      {"\xe2\x94\x8c\xe2\x94\x80", {0x250C, 0x2500}},
      {"\xf0\x9f\x99\x82", {0x1F642}},
      {"\xef\xbb\xbfx", {kByteOrderMark, 'x'}},
      // A lone continuation, a lead byte that breaks off before ASCII, one at the very end.
      {"\x80"
       "a",
       {kNotUtf8, 'a'}},
      {"\xe2\x94"
       "A",
       {kNotUtf8, 'A'}},
      {"a\xc3", {'a', kNotUtf8}},
      // Overlong forms, a surrogate, past U+10FFFF, and bytes no sequence starts with.
      {"\xc0\xaf", {kNotUtf8}},
      {"\xe0\x80\xaf", {kNotUtf8}},
      {"\xed\xa0\x80", {kNotUtf8}},
      {"\xf4\x90\x80\x80", {kNotUtf8}},
      {"\xf8\xff", {kNotUtf8, kNotUtf8}},
  };
  for (const Case& c : kCases) EXPECT_EQ(decoded(c.text), c.points) << c.text;
}

TEST(Utf8Test, LooksLikeUtf8OnlyWithAWideCharacterAndNothingElse) {
  EXPECT_TRUE(looksLikeUtf8("R\xc3\xa9sum\xc3\xa9"));
  EXPECT_FALSE(looksLikeUtf8("plain ASCII"));
  // Code page 437 art: a box corner and a rule are no UTF-8.
  EXPECT_FALSE(looksLikeUtf8("\xc9\xcd\xcd\xbb"));
  EXPECT_FALSE(looksLikeUtf8("R\xc3\xa9sum\x82"));
}

TEST(Utf8Test, EveryGlyphLeadsBackToItsByte) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string glyph(cp437Glyph(static_cast<std::uint8_t>(byte)));
    std::size_t at = 0;
    const char32_t point = nextUtf8(glyph, at);
    ASSERT_EQ(at, glyph.size()) << byte;
    EXPECT_EQ(cp437ByteOf(point), static_cast<std::uint8_t>(byte)) << byte;
  }
  EXPECT_EQ(cp437ByteOf(' '), 32);
  EXPECT_EQ(cp437ByteOf(0x2713), std::nullopt);
  EXPECT_EQ(cp437ByteOf(0xE8), 0x8A);
}

}  // namespace
}  // namespace coursh
