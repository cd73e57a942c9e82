// The report's bar chart: every bar keeps its figures as data and says them in words, its fill
// is its share of the frame, and names from the logs are escaped.
#include "report/bar_chart.h"

#include <gtest/gtest.h>

#include <string>

namespace coursh {
namespace {

TEST(BarChartTest, EachBarShowsAndKeepsItsFigures) {
  const std::string svg = barChartSvg(
      "Progress", {{"al<ice", {{"texts", 3, 4, "3 of 4 texts"}, {"right", 0, 0, "no questions"}}},
                   {"bob", {}}});
  EXPECT_TRUE(svg.starts_with("<svg class=\"chart\" role=\"img\""));
  EXPECT_NE(svg.find("<title>Progress</title>"), std::string::npos);
  EXPECT_NE(svg.find("data-group=\"al&lt;ice\""), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"bar\" data-measure=\"texts\" data-part=\"3\" data-total=\"4\">"),
            std::string::npos);
  // Three quarters of the 300 units of a bar.
  EXPECT_NE(svg.find("class=\"fill texts\" x=\"160\" y=\"24\" width=\"225.0\""), std::string::npos)
      << svg;
  EXPECT_NE(svg.find(">3 of 4 texts</text>"), std::string::npos);
  EXPECT_NE(svg.find("data-total=\"0\"><rect class=\"frame\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"fill right\" x=\"160\" y=\"44\" width=\"0.0\""), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>"));
}

}  // namespace
}  // namespace coursh
