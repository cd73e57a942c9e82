// The bar chart. Its size follows from the number of groups and bars and the length of their
// words alone, so the SVG needs no layout from a browser; its hatchings' ids begin with the
// chart's own id, so two charts on a page never share one; each measure has a fill and a hatching
// of its own, and its name in the words beside the bar, so no figure is told by colour alone.
#include "report/bar_chart.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "services/base/html_writer.h"

namespace coursh {
namespace {

constexpr int kNameWidth = 160;
constexpr int kBarWidth = 300;
constexpr int kWordsWidth = 260;
constexpr int kWordsGap = 16;
// 13 px DejaVu Sans: no digit or letter of the words is wider.
constexpr int kGlyphAdvance = 9;
constexpr int kBarHeight = 16;
// The gap follows every bar, the last of a group too, so the bars of neighbouring groups stand 4 +
// 12 = 16 units apart.
constexpr int kBarGap = 4;
constexpr int kGroupGap = 12;
constexpr int kTitleHeight = 24;

// Which of the three hatchings each measure is drawn with.
struct MeasureHatching {
  std::string_view measure;
  std::string_view hatching;
};
constexpr MeasureHatching kHatchings[] = {
    {"texts", "texts"},  {"opened", "texts"}, {"learners", "texts"}, {"lessons", "lessons"},
    {"runs", "lessons"}, {"share", "right"},  {"right", "right"},    {"answers", "right"},
};

std::string_view hatchingOf(std::string_view measure) {
  for (const MeasureHatching& known : kHatchings) {
    if (known.measure == measure) return known.hatching;
  }
  return "right";
}

// One decimal is enough for a bar's width. SVG numbers take a dot, so this relies on a numeric
// locale that writes one.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

std::string_view barChartStyle() {
  return "svg.chart{font-family:'DejaVu Sans','Liberation Sans',sans-serif;font-size:13px;"
         "max-width:100%;height:auto}\n"
         ".chart .frame{fill:#f4f4f4;stroke:#555}\n"
         ".chart .fill{stroke:#111}\n"
         ".chart text{fill:#111}.chart .group-name{font-weight:bold}\n"
         "@media print{svg.chart{print-color-adjust:exact;-webkit-print-color-adjust:exact}}\n";
}

std::string barChartSvg(std::string_view title, const std::vector<ChartGroup>& groups,
                        std::string_view id) {
  int height = kTitleHeight;
  std::size_t longestWords = 0;
  for (const ChartGroup& group : groups) {
    const int bars = std::max<int>(1, static_cast<int>(group.bars.size()));
    height += bars * (kBarHeight + kBarGap) + kGroupGap;
    for (const ChartBar& bar : group.bars) longestWords = std::max(longestWords, bar.words.size());
  }
  // The words are never cut: their room follows from the longest, at a wide glyph's advance.
  const int wordsWidth =
      std::max(kWordsWidth, kWordsGap + static_cast<int>(longestWords) * kGlyphAdvance);
  const int width = kNameWidth + kBarWidth + wordsWidth;
  const std::string patterns = htmlEscaped(id) + "-hatch-";
  std::string svg =
      "<svg class=\"chart\" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
      std::to_string(width) + " " + std::to_string(height) + "\"><title>" + htmlEscaped(title) +
      "</title>";
  // Three hatchings on three fills: tellable apart in grey, on paper, and by who sees no colour.
  svg += "<defs>";
  svg += "<pattern id=\"" + patterns +
         "texts\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"6\" height=\"6\" fill=\"#7fb3e6\"/><path d=\"M0,6 L6,0\" stroke=\"#123\" "
         "stroke-width=\"1\"/></pattern>";
  svg += "<pattern id=\"" + patterns +
         "lessons\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"6\" height=\"6\" fill=\"#f2c36b\"/><path d=\"M0,3 L6,3\" stroke=\"#321\" "
         "stroke-width=\"1\"/></pattern>";
  svg += "<pattern id=\"" + patterns +
         "right\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"6\" height=\"6\" fill=\"#8fd18f\"/><circle cx=\"3\" cy=\"3\" r=\"1\" "
         "fill=\"#131\"/></pattern>";
  svg += "</defs>";
  svg += "<text x=\"0\" y=\"16\" class=\"group-name\">" + htmlEscaped(title) + "</text>";
  int y = kTitleHeight;
  for (const ChartGroup& group : groups) {
    svg += "<g class=\"group\" data-group=\"" + htmlEscaped(group.name) + "\">";
    svg += "<text class=\"group-name\" x=\"0\" y=\"" + std::to_string(y + kBarHeight - 3) + "\">" +
           htmlEscaped(group.name) + "</text>";
    for (const ChartBar& bar : group.bars) {
      const double filled = bar.total == 0
                                ? 0.0
                                : static_cast<double>(kBarWidth) * static_cast<double>(bar.part) /
                                      static_cast<double>(bar.total);
      svg += "<g class=\"bar\" data-measure=\"" + htmlEscaped(bar.measure) + "\" data-part=\"" +
             std::to_string(bar.part) + "\" data-total=\"" + std::to_string(bar.total) + "\">";
      svg += "<rect class=\"frame\" x=\"" + std::to_string(kNameWidth) + "\" y=\"" +
             std::to_string(y) + "\" width=\"" + std::to_string(kBarWidth) + "\" height=\"" +
             std::to_string(kBarHeight) + "\"/>";
      svg += "<rect class=\"fill " + htmlEscaped(bar.measure) + "\" x=\"" +
             std::to_string(kNameWidth) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             number(filled) + "\" height=\"" + std::to_string(kBarHeight) + "\" fill=\"url(#" +
             patterns + std::string(hatchingOf(bar.measure)) + ")\"/>";
      svg += "<text x=\"" + std::to_string(kNameWidth + kBarWidth + 8) + "\" y=\"" +
             std::to_string(y + kBarHeight - 3) + "\">" + htmlEscaped(bar.words) + "</text>";
      svg += "</g>";
      y += kBarHeight + kBarGap;
    }
    if (group.bars.empty()) y += kBarHeight + kBarGap;
    svg += "</g>";
    y += kGroupGap;
  }
  svg += "</svg>";
  return svg;
}

}  // namespace coursh
