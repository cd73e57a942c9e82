// Drawing the course map with dot, run as its own process on a file of the book's directory, so
// nothing is piped both ways and the author keeps the source (map.dot) to draw it otherwise.
#include "book/map_drawing.h"

#include <spawn.h>
#include <sys/wait.h>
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

#include "services/base/printable_text.h"

extern char** environ;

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

// Runs dot; an empty text when it ran and wrote the SVG, otherwise why not.
std::string runDot(const std::filesystem::path& dotFile, const std::filesystem::path& svgFile) {
  std::vector<std::string> words = {"dot", "-Tsvg", "-o", svgFile.string(), dotFile.string()};
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, "dot", nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    return "Graphviz's dot could not be run (" + std::string(std::strerror(spawned)) +
           "): install the package graphviz to draw the map";
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return "dot could not be waited for";
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "dot did not draw the map";
  return {};
}

}  // namespace

std::string mapDotSource(const CourseMap& map) {
  std::ostringstream dot;
  dot << "digraph course {\n"
         "  graph [rankdir=TB, ranksep=0.35, nodesep=0.2, fontname=\"DejaVu Sans\", "
         "bgcolor=\"transparent\"];\n"
         "  node [fontname=\"DejaVu Sans\", fontsize=11, style=filled, fillcolor=\"#ffffff\", "
         "color=\"#222222\"];\n"
         "  edge [fontname=\"DejaVu Sans\", fontsize=9, color=\"#444444\"];\n";
  for (const BookFile& file : map.files) {
    dot << "  " << nodeName(file) << " [shape=" << (file.answerKey ? "tab" : shapeOf(file.role))
        << ", label=" << dotLines(nodeLabel(file)) << ", URL=" << dotString(file.page)
        << ", tooltip=" << dotString(roleWordOf(file) + " " + file.name);
    // A file in trouble has a thick border and a dashed one when it is missing, besides the
    // words in its label.
    if (countOf(file, Severity::Error) > 0) dot << ", penwidth=3, fillcolor=\"#ffe0e0\"";
    if (!file.opened && file.role != FileRole::Subject) dot << ", style=\"filled,dashed\"";
    dot << "];\n";
  }
  for (const BookWay& way : map.ways) {
    dot << "  " << nodeName(map.files[way.from]) << " -> " << nodeName(map.files[way.to])
        << " [label=" << dotString(way.how) << "];\n";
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

DrawnMap drawMap(const CourseMap& map, const std::filesystem::path& dotFile) {
  DrawnMap drawn;
  {
    std::ofstream out(dotFile, std::ios::binary);
    out << mapDotSource(map);
    if (!out.flush()) {
      drawn.failure = "the map's source could not be written";
      return drawn;
    }
  }
  std::filesystem::path svgFile = dotFile;
  svgFile.replace_extension(".svg");
  drawn.failure = runDot(dotFile, svgFile);
  if (!drawn.failure.empty()) return drawn;
  std::ifstream in(svgFile, std::ios::binary);
  std::ostringstream svg;
  svg << in.rdbuf();
  drawn.svg = inlineSvg(svg.str());
  if (drawn.svg.empty()) drawn.failure = "dot wrote no map";
  std::error_code ignored;
  std::filesystem::remove(svgFile, ignored);
  return drawn;
}

}  // namespace coursh
