// The screen grid of the course book: each row's text is its glyphs, colour runs carry their
// classes, and what colour alone would say is also said in words.
#include "book/screen_html.h"

#include <gtest/gtest.h>

#include <string>

#include "services/base/html_writer.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

std::string gridOf(const Screen& screen, int plainAttribute = 0x07) {
  HtmlWriter html("grid", screenStyle());
  writeScreen(html, screen, "Page 1", plainAttribute);
  return html.finish();
}

TEST(ScreenHtmlTest, RowsHoldTheGlyphsAndColourRunsTheirClasses) {
  Screen screen;
  screen.setColors(7, 0);
  screen.clearScreen();
  screen.writeLine("A<B");
  screen.setColors(20, 1);  // red, blinking, on blue
  screen.writeText(std::string("\x01\xDB\0", 3));
  const std::string page = gridOf(screen);

  EXPECT_NE(page.find("<span class=\"row\" data-row=\"1\"><span class=\"f7 b0\">A&lt;B" +
                      std::string(77, ' ') + "</span></span>\n"),
            std::string::npos);
  // Code page 437's smiling face and full block; byte 0 is a blank.
  EXPECT_NE(page.find("<span class=\"row\" data-row=\"2\"><span class=\"f4 b1 k\">\xE2\x98\xBA"
                      "\xE2\x96\x88 </span><span class=\"f7 b0\">"),
            std::string::npos);
  EXPECT_NE(page.find("data-row=\"25\""), std::string::npos);
  EXPECT_EQ(page.find("data-row=\"26\""), std::string::npos);
  EXPECT_NE(page.find("Page 1, light grey on black. Other colours: row 2: red on blue, "
                      "blinking, blank on blue."),
            std::string::npos)
      << page;
}

TEST(ScreenHtmlTest, StyleNamesEveryColourClass) {
  const std::string style(screenStyle());
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_NE(style.find(".f" + std::to_string(colour) + "{"), std::string::npos) << colour;
  }
  EXPECT_NE(style.find(".b7{"), std::string::npos);
  EXPECT_EQ(style.find(".b8{"), std::string::npos);
  EXPECT_EQ(colourName(6), "brown");
  EXPECT_EQ(colourName(14), "yellow");
}

}  // namespace
}  // namespace coursh
