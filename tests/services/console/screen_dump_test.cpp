// The screen files of a headless run and the code page 437 glyphs they are written in.
#include "services/console/screen_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "services/base/cp437.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

TEST(Cp437Test, GlyphsAreUtf8OfTheCodePage) {
  struct Case {
    std::uint8_t byte;
    std::string_view glyph;
  };
  // Low bytes have picture glyphs too, except 0, which shows as a blank. Byte 255 is a no-break
  // space, not the plain space of byte 32.
  constexpr Case kCases[] = {
      {0, " "},   {1, "☺"},   {7, "•"},   {13, "♪"},  {27, "←"},  {31, "▼"},       {32, " "},
      {'A', "A"}, {'~', "~"}, {127, "⌂"}, {128, "Ç"}, {158, "₧"}, {176, "░"},      {196, "─"},
      {201, "╔"}, {219, "█"}, {224, "α"}, {227, "π"}, {254, "■"}, {255, "\u00a0"},
  };
  for (const Case& c : kCases) EXPECT_EQ(cp437Glyph(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437Test, EveryByteHasOneGlyphAndAPrintableStandIn) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string_view glyph = cp437Glyph(static_cast<std::uint8_t>(byte));
    ASSERT_FALSE(glyph.empty()) << byte;
    auto lead = static_cast<unsigned char>(glyph[0]);
    // The lead byte gives the length of a UTF-8 sequence: one byte below 0x80, two below 0xE0,
    // otherwise three. A glyph of another size would hold a second character or a broken one.
    std::size_t expected = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    EXPECT_EQ(glyph.size(), expected) << byte;
    char standIn = cp437Ascii(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(standIn >= 32 && standIn < 127) << byte;
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(standIn, static_cast<char>(byte));
    }
  }
}

TEST(ScreenDumpTest, RowsAreUtf8WithoutTrailingBlanks) {
  Screen screen;
  screen.moveCursor(2, 1);
  // The length 3 is needed because the zero byte would otherwise end the literal. It shows as a
  // blank inside the row, while the three blanks at the end are dropped.
  screen.writeText(std::string("a\0b", 3) + "\xc9\xcd\xbb   ");
  screen.moveCursor(3, 80);
  screen.writeText(std::string(1, '\0'));

  EXPECT_EQ(screenRowText(screen, 1), "");
  EXPECT_EQ(screenRowText(screen, 2), "a b╔═╗");
  EXPECT_EQ(screenRowText(screen, 3), "");
  std::string text = screenText(screen);
  // One line end for row 1, one for row 2 and 23 for the rest make 25 lines, blank rows included.
  EXPECT_EQ(text, "\na b╔═╗\n" + std::string(23, '\n'));
}

TEST(ScreenDumpTest, AttributesAre25LinesOf80HexPairs) {
  Screen screen;
  screen.setColors(30, 9);
  screen.moveCursor(1, 2);
  screen.writeText("x");
  std::string attributes = screenAttributes(screen);
  // Each line is 80 cells of two hex digits and a line end, 161 characters. The second cell is 9e:
  // foreground 30 is 16 + 14, giving 80 and e, and background 9 keeps its low three bits, giving
  // 10.
  ASSERT_EQ(attributes.size(), 25u * 161u);
  EXPECT_EQ(attributes.substr(0, 6), "079e07");
  for (std::size_t line = 0; line < 25; ++line) EXPECT_EQ(attributes[line * 161 + 160], '\n');
}

}  // namespace
}  // namespace coursh
