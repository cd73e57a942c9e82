// Drawing the course maps with dot, run once for all of them on a file of the book's folder, so
// nothing is piped both ways and the author keeps the source (map.dot) to draw it otherwise.
#include "book/map_drawing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_directory.h"
#include "book/bounded_run.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

struct RoleShape {
  FileRole role;
  std::string_view shape;
};

// Shapes tell the roles apart without colour; the label names the role as well.
constexpr std::array<RoleShape, 7> kShapes = {{
    {FileRole::Subject, "house"},
    {FileRole::Menu, "box"},
    {FileRole::Sequence, "cds"},
    {FileRole::Text, "note"},
    {FileRole::Question, "diamond"},
    {FileRole::Music, "ellipse"},
    {FileRole::Jump, "folder"},
}};

std::string_view shapeOf(FileRole role) {
  for (const RoleShape& known : kShapes) {
    if (known.role == role) return known.shape;
  }
  return "box";
}

// A string of dot's language: quotes and backslashes escaped, the text made printable first;
// its line ends become dot's own "\n".
std::string dotString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : printableText(text)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string dotLines(const std::vector<std::string>& lines) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) quoted += "\\n";
    const std::string one = dotString(lines[i]);
    quoted += one.substr(1, one.size() - 2);
  }
  return quoted + "\"";
}

std::string nodeName(const BookFile& file) { return dotString(file.page); }

int countOf(const BookFile& file, Severity severity) {
  int count = 0;
  for (const Diagnostic& finding : file.findings) count += finding.severity == severity ? 1 : 0;
  return count;
}

std::string plural(int count, std::string_view word) {
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

// The name, "(menu)", then what is wrong with it.
std::vector<std::string> nodeLabel(const BookFile& file) {
  std::vector<std::string> label = {file.name, "(" + roleWordOf(file) + ")"};
  if (!file.opened && file.role != FileRole::Subject) label.emplace_back("NOT FOUND");
  const int errors = countOf(file, Severity::Error);
  if (errors > 0) label.push_back(plural(errors, "ERROR"));
  return label;
}

// Each pass over the SVG copies it once, so a map of thousands of nodes takes linear time.
std::string replaceAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string replaced;
  replaced.reserve(text.size());
  std::size_t done = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
    replaced.append(text, done, at - done);
    replaced += to;
    done = at + from.size();
  }
  replaced.append(text, done, std::string::npos);
  return replaced;
}

// The text less every piece that begins with `start` and ends with `end`, both included.
std::string removeAll(const std::string& text, std::string_view start, std::string_view end) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t done = 0;
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, done)) {
    kept.append(text, done, at - done);
    const std::size_t stop = text.find(end, at + start.size());
    done = stop == std::string::npos ? text.size() : stop + end.size();
  }
  kept.append(text, std::min(done, text.size()), std::string::npos);
  return kept;
}

// Every attribute `name="..."` of the markup.
std::string removeAttribute(const std::string& svg, std::string_view name) {
  return removeAll(svg, " " + std::string(name) + "=\"", "\"");
}

// dot sizes its SVG in points, which HTML does not take: the size in CSS pixels (96 to 72 points).
void sizeInPixels(std::string& svg, std::string_view attribute) {
  const std::string start = " " + std::string(attribute) + "=\"";
  const std::size_t at = svg.find(start);
  if (at == std::string::npos) return;
  const std::size_t value = at + start.size();
  const std::size_t end = svg.find('"', value);
  if (end == std::string::npos || svg.compare(end - 2, 2, "pt") != 0) return;
  const double points = std::strtod(svg.substr(value, end - 2 - value).c_str(), nullptr);
  svg.replace(value, end - value, std::to_string(std::lround(points * 96.0 / 72.0)));
}

}  // namespace

std::string mapDotSource(const CourseMap& map, const CourseMaps& maps, std::size_t part) {
  const MapPart& shown = maps.parts[part];
  std::ostringstream dot;
  dot << "digraph map" << part
      << " {\n"
         "  graph [rankdir=LR, ranksep=0.4, nodesep=0.15, fontname=\"DejaVu Sans\", "
         "bgcolor=\"transparent\"];\n"
         "  node [fontname=\"DejaVu Sans\", fontsize=11, style=filled, fillcolor=\"#ffffff\", "
         "color=\"#222222\"];\n"
         "  edge [fontname=\"DejaVu Sans\", fontsize=9, color=\"#444444\"];\n";
  for (std::size_t f : shown.files) {
    const BookFile& file = map.files[f];
    const bool missing = !file.opened && file.role != FileRole::Subject;
    std::string_view shape = file.answerKey ? "tab" : shapeOf(file.role);
    // A missing file has a shape of its own, dashed, besides the words in its label; a file
    // with errors has a thick border.
    if (missing) shape = "octagon";
    dot << "  " << nodeName(file) << " [shape=" << shape << ", label=" << dotLines(nodeLabel(file))
        << ", URL=" << dotString(file.page)
        << ", tooltip=" << dotString(roleWordOf(file) + " " + file.name);
    if (countOf(file, Severity::Error) > 0) dot << ", penwidth=3, fillcolor=\"#ffe0e0\"";
    if (missing) dot << ", style=\"filled,dashed\"";
    dot << "];\n";
  }
  // Files of other maps that a drawn way reaches, or that the head is reached from: each a link
  // to the map it is on.
  std::vector<std::size_t> others;
  auto neighbour = [&](std::size_t f) {
    if (maps.partOf[f] == part) return;
    for (std::size_t known : others) {
      if (known == f) return;
    }
    others.push_back(f);
    const BookFile& file = map.files[f];
    dot << "  " << nodeName(file) << " [shape=" << shapeOf(file.role)
        << ", style=\"filled,dotted\", fillcolor=\"#eeeeee\", label="
        << dotLines({file.name, "(" + roleWordOf(file) + ")", "on its own map"})
        << ", URL=" << dotString(mapLink(maps.parts[maps.partOf[f]]))
        << ", tooltip=" << dotString("the map of " + roleWordOf(file) + " " + file.name) << "];\n";
  };
  std::vector<const BookWay*> drawn;
  for (std::size_t w : shown.drawnWays) drawn.push_back(&map.ways[w]);
  for (const BookWay& way : map.ways) {
    // The way into the map's head from the map before it.
    if (way.to == shown.head && way.from != way.to && maps.partOf[way.from] != part) {
      drawn.push_back(&way);
      break;
    }
  }
  for (const BookWay* way : drawn) {
    neighbour(way->from);
    neighbour(way->to);
  }
  for (const BookWay* way : drawn) {
    dot << "  " << nodeName(map.files[way->from]) << " -> " << nodeName(map.files[way->to])
        << " [label=" << dotString(way->how) << "];\n";
  }
  dot << "}\n";
  return dot.str();
}

std::string inlineSvg(const std::string& svg) {
  const std::size_t start = svg.find("<svg");
  if (start == std::string::npos) return {};
  std::string inlined = removeAll(svg.substr(start), "<!--", "-->");
  const std::size_t tagEnd = inlined.find('>');
  std::string tag = inlined.substr(0, tagEnd);
  sizeInPixels(tag, "width");
  sizeInPixels(tag, "height");
  inlined.replace(0, tagEnd, tag);
  inlined = removeAttribute(inlined, "xmlns:xlink");
  inlined = removeAttribute(inlined, "xlink:title");
  return replaceAll(inlined, "xlink:href=", "href=");
}

std::vector<DrawnMap> drawMaps(const CourseMap& map, const CourseMaps& maps,
                               BookDirectory& directory, std::string_view sourceName,
                               std::chrono::milliseconds limit) {
  std::vector<DrawnMap> drawn(maps.parts.size());
  auto failAll = [&](const std::string& why) {
    for (DrawnMap& one : drawn) {
      if (one.svg.empty()) one.failure = why;
    }
    return drawn;
  };
  std::string source;
  for (std::size_t part = 0; part < maps.parts.size(); ++part) {
    source += mapDotSource(map, maps, part);
  }
  std::string why;
  if (!directory.write(sourceName, source, why)) {
    return failAll("its source could not be written (" + why + ")");
  }
  const int input = ::openat(directory.descriptor(), std::string(sourceName).c_str(),
                             O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (input < 0) return failAll("its source could not be read again");
  const BoundedRun run = runBounded({"dot", "-Tsvg"}, input, limit);
  ::close(input);
  if (run.notRun) {
    return failAll("Graphviz's dot could not be run: install the package graphviz to draw it");
  }
  // dot writes one SVG document for each graph, in order; those it finished are kept.
  std::size_t at = 0;
  for (DrawnMap& one : drawn) {
    const std::size_t end = run.output.find("</svg>", at);
    if (end == std::string::npos) break;
    one.svg = inlineSvg(run.output.substr(at, end + 6 - at) + "\n");
    at = end + 6;
  }
  if (run.timedOut) {
    return failAll("dot did not draw it within " + std::to_string(limit.count() / 1000) +
                   " seconds");
  }
  return failAll("dot did not draw it");
}

}  // namespace coursh
