// The course map: dot is given every file and every way, names that would break its language
// are quoted, and the SVG it draws becomes markup that stands inline in a page.
#include "book/map_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace coursh {
namespace {

// shownName takes its copy before name is moved into the file; in the other order it would copy a
// string already emptied by the move.
BookFile fileOf(FileRole role, std::string name, bool opened = true) {
  BookFile file;
  file.role = role;
  file.shownName = name;
  file.name = std::move(name);
  file.opened = opened;
  return file;
}

// from and to are positions in the map's files, so wayOf(1, 3, ...) in smallMap leads from
// main.mnu to gone.txt.
BookWay wayOf(std::size_t from, std::size_t to, std::string how) {
  BookWay way;
  way.from = from;
  way.to = to;
  way.how = std::move(how);
  return way;
}

// The tests rely on the order of these files. namePages comes last because a page's name is made
// from the file's role and name, and the dot source names its nodes by page.
CourseMap smallMap() {
  CourseMap map;
  map.files = {fileOf(FileRole::Subject, "subject.dat"), fileOf(FileRole::Menu, "main.mnu"),
               fileOf(FileRole::Text, "a \"quoted\\\" name.txt"),
               fileOf(FileRole::Text, "gone.txt", false)};
  map.files[2].findings.push_back({"x.txt", 3, Severity::Error, "wrong"});
  // The label in the dot source must come from name: the test still looks for the quoted name
  // there, not for x.txt.
  map.files[2].shownName = "x.txt";
  map.ways = {wayOf(0, 1, "start"), wayOf(1, 2, "entry A"), wayOf(1, 3, "entry B")};
  namePages(map);
  return map;
}

// smallMap has named its pages once already, so naming them again must not make them clash with
// themselves. The role keeps menu and jump apart for one name, while MAIN.MNU in lower case meets
// main.mnu and gets "-2". In the third name the blank and quote become two underscores, and the
// backslash, quote and blank three.
TEST(MapDrawingTest, PagesAreNamedOnceEach) {
  CourseMap map = smallMap();
  map.files.push_back(fileOf(FileRole::Jump, "main.mnu"));
  map.files.push_back(fileOf(FileRole::Menu, "MAIN.MNU"));
  namePages(map);
  EXPECT_EQ(map.files[0].page, "index.html");
  EXPECT_EQ(map.files[1].page, "menu-main.mnu.html");
  EXPECT_EQ(map.files[2].page, "text-a__quoted___name.txt.html");
  EXPECT_EQ(map.files[4].page, "jump-main.mnu.html");
  EXPECT_EQ(map.files[5].page, "menu-main.mnu-2.html");
}

TEST(MapDrawingTest, TheSourceHoldsEveryFileAndWayQuoted) {
  const std::string dot = mapDotSource(smallMap());
  EXPECT_NE(dot.find("\"menu-main.mnu.html\" [shape=box, label=\"main.mnu\\n(menu)\", "
                     "URL=\"menu-main.mnu.html\""),
            std::string::npos)
      << dot;
  // Quotes and backslashes in a name each gain a backslash, but the \n between the label's lines
  // must stay dot's own line break.
  EXPECT_NE(dot.find("label=\"a \\\"quoted\\\\\\\" name.txt\\n(text)\\n1 ERROR\""),
            std::string::npos)
      << dot;
  EXPECT_NE(dot.find("label=\"gone.txt\\n(text)\\nNOT FOUND\""), std::string::npos) << dot;
  EXPECT_NE(dot.find("\"index.html\" -> \"menu-main.mnu.html\" [label=\"start\"]"),
            std::string::npos);
  EXPECT_NE(dot.find("\"menu-main.mnu.html\" -> \"text-gone.txt.html\" [label=\"entry B\"]"),
            std::string::npos);
}

// Points become pixels at 4/3: 243pt gives 324, and 46pt gives 61.33, cut to 61. The viewBox keeps
// its numbers, so the drawing scales to the new size.
TEST(MapDrawingTest, TheSvgIsMadeFitToStandInAPage) {
  const std::string svg = inlineSvg(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<!-- made -->\n<svg width=\"243pt\" "
      "height=\"46pt\"\n viewBox=\"0 0 243.39 46\" xmlns=\"s\" xmlns:xlink=\"x\"><!-- n0 --><a "
      "xlink:href=\"a.html\" xlink:title=\"t\">A</a></svg>\n");
  EXPECT_EQ(svg,
            "<svg width=\"324\" height=\"61\"\n viewBox=\"0 0 243.39 46\" xmlns=\"s\"><a "
            "href=\"a.html\">A</a></svg>\n");
  EXPECT_EQ(inlineSvg("no picture"), "");
}

TEST(MapDrawingTest, DotDrawsTheMapWhereItIsInstalled) {
  const std::filesystem::path source =
      std::filesystem::temp_directory_path() / "coursh-map-drawing-test.dot";
  const DrawnMap drawn = drawMap(smallMap(), source);
  std::filesystem::remove(source);
  // Only a dot that could not be run skips the test; another failure reaches the assertion below
  // and fails it.
  if (!drawn.failure.empty() && drawn.failure.find("could not be run") != std::string::npos) {
    GTEST_SKIP() << drawn.failure;
  }
  ASSERT_EQ(drawn.failure, "");
  EXPECT_TRUE(drawn.svg.starts_with("<svg"));
  EXPECT_NE(drawn.svg.find("href=\"text-gone.txt.html\""), std::string::npos);
  EXPECT_EQ(drawn.svg.find("xlink"), std::string::npos);
}

}  // namespace
}  // namespace coursh
