// The screen grid. Every cell becomes its glyph, byte 0 a blank as in --screen, so a row's text
// in the page is the row of a headless run's --screen once its trailing blanks are trimmed.
#include "book/screen_html.h"

#include <array>
#include <cstdint>
#include <string>

#include "services/base/cp437.h"
#include "services/base/html_writer.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// One entry of the colour table: the name serves the words under a grid, the css value serves the
// style sheet.
struct ColourLook {
  std::string_view name;
  std::string_view css;
};

// The console's colours as a VGA shows them.
constexpr std::array<ColourLook, 16> kColours = {{
    {"black", "#000000"},
    {"blue", "#0000aa"},
    {"green", "#00aa00"},
    {"cyan", "#00aaaa"},
    {"red", "#aa0000"},
    {"magenta", "#aa00aa"},
    {"brown", "#aa5500"},
    {"light grey", "#aaaaaa"},
    {"dark grey", "#555555"},
    {"light blue", "#5555ff"},
    {"light green", "#55ff55"},
    {"light cyan", "#55ffff"},
    {"light red", "#ff5555"},
    {"light magenta", "#ff55ff"},
    {"yellow", "#ffff55"},
    {"white", "#ffffff"},
}};

// An attribute holds the foreground in bits 0 to 3, the background in bits 4 to 6 and blink in bit
// 7: 0x9E is yellow (14) on blue (1), blinking.
constexpr int kBlinkBit = 0x80;
// Three bits hold a background, so only the first 8 colours get a b class.
constexpr int kBackgrounds = 8;

int foregroundOf(int attribute) { return attribute & 0x0F; }
// The mask drops the blink bit, which the shift leaves as bit 3: without it 0x9E would give 9, a
// class the sheet has no rule for.
int backgroundOf(int attribute) { return (attribute >> 4) & 0x07; }
bool blinks(int attribute) { return (attribute & kBlinkBit) != 0; }

std::string makeStyle() {
  std::string style =
      ".screen{display:inline-block;margin:0;padding:.4em;background:#000;color:#aaa;"
      "font-family:'DejaVu Sans Mono','Liberation Mono',monospace;font-size:15px;"
      "line-height:1.15;white-space:pre;border:1px solid #444;"
      "print-color-adjust:exact;-webkit-print-color-adjust:exact;break-inside:avoid}\n"
      ".screen .row{display:inline}\n"
      // Blinking text is underlined, so it shows on paper and to a reader who stops motion.
      ".screen .k{text-decoration:underline wavy}\n"
      "@media (prefers-reduced-motion:no-preference){.screen .k{animation:blink 1s step-end "
      "infinite}}\n"
      "@keyframes blink{50%{color:transparent}}\n"
      "@media print{.screen .k{animation:none}}\n";
  // The colour classes must follow the .screen rule: a grid's <pre> carries both, the selectors
  // weigh the same, and so the later one sets its colours.
  for (std::size_t colour = 0; colour < kColours.size(); ++colour) {
    style += ".f" + std::to_string(colour) + "{color:" + std::string(kColours[colour].css) + "}";
    if (colour < kBackgrounds) {
      style +=
          ".b" + std::to_string(colour) + "{background:" + std::string(kColours[colour].css) + "}";
    }
  }
  style += "\n";
  return style;
}

// For 0x9E this gives "f14 b1 k"; the numbers are indexes into kColours, as in makeStyle.
std::string classesOf(int attribute) {
  std::string classes = "f" + std::to_string(foregroundOf(attribute)) + " b" +
                        std::to_string(backgroundOf(attribute));
  if (blinks(attribute)) classes += " k";
  return classes;
}

std::string lookInWords(int attribute) {
  std::string words = std::string(colourName(foregroundOf(attribute))) + " on " +
                      std::string(colourName(backgroundOf(attribute)));
  if (blinks(attribute)) words += ", blinking";
  return words;
}

void writeRow(HtmlWriter& html, const Screen& screen, int row) {
  const std::string rowNumber = std::to_string(row);
  html.open("span", {{"class", "row"}, {"data-row", rowNumber}});
  int column = 1;
  while (column <= kScreenColumns) {
    // A run takes its look from the cell it starts at, so the inner loop passes at least that cell
    // and the outer loop comes to an end.
    const int attribute = screen.cell(row, column).attribute;
    std::string glyphs;
    for (; column <= kScreenColumns && screen.cell(row, column).attribute == attribute; ++column) {
      glyphs += cp437Glyph(screen.cell(row, column).byte);
    }
    const std::string classes = classesOf(attribute);
    html.element("span", glyphs, {{"class", classes}});
  }
  html.close();
}

// The looks of a row other than the screen's own colour, in words, each once: "row 3: red on
// black". Blanks count only for their background, which is all that shows of them.
std::string rowInWords(const Screen& screen, int row, int plainAttribute) {
  std::string words;
  // One flag for each value of an attribute byte, so a look that comes back later in the row is
  // told once.
  std::array<bool, 256> told{};
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = screen.cell(row, column);
    int attribute = cell.attribute;
    const bool blank = cell.byte == ' ' || cell.byte == 0;
    // A blank takes the plain foreground and loses its blink before it is compared: with plain
    // 0x07, a blank of 0x04 becomes 0x07 and goes unsaid, while one of 0x9E becomes 0x17 and is
    // told as "blank on blue".
    if (blank) attribute = (attribute & 0x70) | foregroundOf(plainAttribute);
    if (attribute == plainAttribute || told[static_cast<std::size_t>(attribute)]) continue;
    told[static_cast<std::size_t>(attribute)] = true;
    words += words.empty() ? "" : ", ";
    words += blank ? "blank on " + std::string(colourName(backgroundOf(attribute)))
                   : lookInWords(attribute);
  }
  return words;
}

}  // namespace

// A fresh Screen packs the two colours, so the packing is not repeated here.
int plainAttribute(int foreground, int background) {
  Screen screen;
  screen.setColors(foreground, background);
  return screen.attribute();
}

std::string_view colourName(int colour) {
  // The mask keeps the index within the 16 entries whatever number comes in: 16 gives black again.
  // The view points into the constant table and stays valid.
  return kColours[static_cast<std::size_t>(colour) & 0x0F].name;
}

std::string_view screenStyle() {
  // Built at the first call and kept for the rest of the run, since the returned view needs a
  // string that outlives the call.
  static const std::string style = makeStyle();
  return style;
}

// Within this function `plainAttribute` is the parameter, which hides the function of that name.
void writeScreen(HtmlWriter& html, const Screen& screen, std::string_view label,
                 int plainAttribute) {
  html.open("figure", {{"class", "shown"}});
  html.open("pre", {{"class", "screen " + classesOf(plainAttribute)}, {"aria-label", label}});
  for (int row = 1; row <= kScreenRows; ++row) {
    writeRow(html, screen, row);
    // The row spans are inline, so this newline in the <pre> is what ends a row.
    html.text("\n");
  }
  html.close();
  std::string colours;
  // Rows that show nothing but the plain colour add nothing, and if no row adds words the caption
  // has no "Other colours" part.
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string words = rowInWords(screen, row, plainAttribute);
    if (words.empty()) continue;
    colours += colours.empty() ? "" : "; ";
    colours += "row " + std::to_string(row) + ": " + words;
  }
  html.open("figcaption");
  html.text(std::string(label) + ", " + lookInWords(plainAttribute));
  if (!colours.empty()) html.text(". Other colours: " + colours);
  html.text(".");
  html.close();
  html.close();
}

}  // namespace coursh
