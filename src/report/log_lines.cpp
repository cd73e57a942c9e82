// Cutting a log into lines: each LF is looked at once, and a line that lies within the bytes
// given is handed on where it lies, without a copy.
#include "report/log_lines.h"

namespace coursh {
namespace {

constexpr char kEndMark = 26;

}  // namespace

void addLine(std::vector<LineRange>& ranges, LineNumber line) {
  if (!ranges.empty() && ranges.back().last + 1 == line) {
    ranges.back().last = line;
    return;
  }
  ranges.push_back({line, line});
}

LineNumber lineCount(const std::vector<LineRange>& ranges) {
  LineNumber count = 0;
  for (const LineRange& range : ranges) count += range.last - range.first + 1;
  return count;
}

void LogLineSplitter::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t lineFeed = bytes.find('\n');
    if (lineFeed == std::string_view::npos) {
      hold(bytes);
      return;
    }
    lineFeedAfter(bytes.substr(0, lineFeed));
    bytes.remove_prefix(lineFeed + 1);
  }
}

void LogLineSplitter::finish() {
  std::string_view text = held_;
  while (!text.empty() && text.back() == kEndMark) text.remove_suffix(1);
  if (!text.empty()) deliver(text);
  held_.clear();
  lastHeld_ = 0;
}

// A LF has come after `piece`, the bytes since those held.
void LogLineSplitter::lineFeedAfter(std::string_view piece) {
  char before = piece.empty() ? lastHeld_ : piece.back();
  bool carriageReturn = before == '\r';
  if (lineEnd_ == LineEnd::Unknown) lineEnd_ = carriageReturn ? LineEnd::CrLf : LineEnd::Lf;
  if (lineEnd_ == LineEnd::CrLf && !carriageReturn) {
    hold(piece);
    hold("\n");
    return;
  }
  std::string_view text = piece;
  if (!held_.empty()) {
    hold(piece);
    text = held_;
  }
  // The CR of a CR LF; in a log of LF line ends, the CR LF of a line appended later.
  if (carriageReturn && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  deliver(text);
  held_.clear();
  lastHeld_ = 0;
}

void LogLineSplitter::hold(std::string_view bytes) {
  if (bytes.empty()) return;
  lastHeld_ = bytes.back();
  std::size_t room = kLongestLogLine - held_.size();
  held_.append(bytes.substr(0, room));
}

void LogLineSplitter::deliver(std::string_view text) { reader_.readLine(++number_, text); }

}  // namespace coursh
