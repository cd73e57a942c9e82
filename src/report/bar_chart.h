// A bar chart as inline SVG for the HTML report: groups of bars (a learner's texts, lessons and
// right answers; a question's share right at the first choice), each bar a part of a total. The
// figures are written as text beside every bar and kept as data on it, so the chart reads without
// colour and a test reads back exactly what it shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

struct ChartBar {
  // What the bar counts, one word for its style and data ("texts", "right").
  std::string measure;
  std::size_t part = 0;
  std::size_t total = 0;
  // The words beside the bar: "3 of 5 texts".
  std::string words;
};

struct ChartGroup {
  std::string name;
  std::vector<ChartBar> bars;
};

// The chart titled `title` (its accessible name), one row of bars per group; `id` is unique on
// the page and begins the ids of the chart's patterns.
std::string barChartSvg(std::string_view title, const std::vector<ChartGroup>& groups,
                        std::string_view id = "chart");

// The chart's style: each measure its own fill and pattern, the text dark on light.
std::string_view barChartStyle();

}  // namespace coursh
