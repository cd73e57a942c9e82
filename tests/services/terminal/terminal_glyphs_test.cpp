// The constant glyph tables: in a UTF-8 locale of the C library every glyph is one character of
// one column (so the painter's count of columns holds without asking at run time), and the ASCII
// table is one printable byte for each byte, byte 0 a blank; and which locale names are UTF-8.
#include "services/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

namespace coursh {
namespace {

TEST(TerminalGlyphs, EveryUtf8GlyphIsOneColumnWide) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
  const GlyphTable& glyphs = glyphTable(true);
  EXPECT_EQ(glyphs[0], " ");
  for (std::size_t byte = 1; byte < glyphs.size(); ++byte) {
    std::mbstate_t state{};
    wchar_t wide = 0;
    std::size_t used = std::mbrtowc(&wide, glyphs[byte].data(), glyphs[byte].size(), &state);
    EXPECT_EQ(used, glyphs[byte].size()) << "byte " << byte;
    EXPECT_EQ(wcwidth(wide), 1) << "byte " << byte;
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

// The locale is told from its name alone, as the environment gives it.
TEST(TerminalGlyphs, ALocaleOfUtf8IsToldByItsName) {
  struct Case {
    const char* name;
    bool utf8;
  };
  const Case kCases[] = {
      {"C.UTF-8", true},           {"en_GB.utf8", true},   {"de_DE.UTF-8@euro", true},
      {"fr_FR.Utf-8", true},       {"C", false},           {"POSIX", false},
      {"en_US.ISO-8859-1", false}, {"ja_JP.eucJP", false}, {"UTF-8", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(localeNameIsUtf8(c.name), c.utf8) << c.name;
}

TEST(TerminalGlyphs, TheAsciiTableIsOnePrintableByteEach) {
  const GlyphTable& glyphs = glyphTable(false);
  EXPECT_EQ(glyphs[0], " ");
  EXPECT_EQ(glyphs['A'], "A");
  for (std::string_view glyph : glyphs) {
    ASSERT_EQ(glyph.size(), 1U);
    EXPECT_TRUE(glyph[0] >= ' ' && glyph[0] <= '~') << static_cast<int>(glyph[0]);
  }
}

}  // namespace
}  // namespace coursh
