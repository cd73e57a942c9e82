// The HTML page writer: nothing from outside can open a tag, end an attribute or leave bytes
// that are not UTF-8 in the page, and elements close in the order they were opened.
#include "services/base/html_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace coursh {
namespace {

TEST(HtmlWriterTest, EscapesMarkupAndMendsWhatIsNotUtf8) {
  struct Case {
    std::string_view text;
    std::string_view escaped;
  };
  const Case kCases[] = {
      {"plain", "plain"},
      {"<script>&\"'", "&lt;script&gt;&amp;&quot;&#39;"},
      {"caf\xC3\xA9 \xE2\x96\x88", "caf\xC3\xA9 \xE2\x96\x88"},
      // A lone byte of code page 437, a sequence cut short, an overlong slash.
      {"\x82t\xC3", "\xEF\xBF\xBDt\xEF\xBF\xBD"},
      {"\xC0\xAF/", "\xEF\xBF\xBD/"},
      // Controls no page may hold; tab and line feed stay.
      {std::string_view("a\0b\x1B\x7F\tc\n", 8),
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\xEF\xBF\xBD\tc\n"},
      {"\xC2\x85", "\xEF\xBF\xBD"},
  };
  for (const Case& c : kCases) EXPECT_EQ(htmlEscaped(c.text), c.escaped) << c.text;
}

TEST(HtmlWriterTest, WritesOnePageWithItsElementsClosedInOrder) {
  HtmlWriter html("A & B", "p{color:red}\n");
  html.open("main", {{"id", "top"}});
  html.open("p", {{"title", "say \"hi\""}});
  html.text("x<y");
  html.close();
  html.element("a", "next", {{"href", "b.html"}});
  html.empty("br");
  html.markup("<svg></svg>");
  html.open("ul");
  html.open("li");
  const std::string page = html.finish();

  EXPECT_TRUE(
      page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">"));
  EXPECT_NE(page.find("<title>A &amp; B</title>"), std::string::npos);
  EXPECT_NE(page.find("<style>\np{color:red}\n</style>"), std::string::npos);
  EXPECT_NE(page.find("<main id=\"top\"><p title=\"say &quot;hi&quot;\">x&lt;y</p>\n"
                      "<a href=\"b.html\">next</a><br><svg></svg><ul><li></li>\n</ul>\n</main>\n"
                      "</body>\n</html>\n"),
            std::string::npos)
      << page;
}

TEST(HtmlWriterTest, APageWrittenInPiecesKeepsItsElementsOpen) {
  HtmlWriter part;
  part.open("section");
  part.element("p", "one");
  EXPECT_EQ(part.take(), "<section><p>one</p>\n");
  part.element("p", "two");
  EXPECT_EQ(part.take(), "<p>two</p>\n");
  EXPECT_EQ(part.take(), "");
  EXPECT_EQ(part.finish(), "</section>\n</body>\n</html>\n");
}

}  // namespace
}  // namespace coursh
