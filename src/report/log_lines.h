// A log cut into lines as its bytes arrive, so that a report of any size holds one line at a time.
// Lines end as the log's first line ends: in CR LF (a LF alone is then part of a line, as the
// program reads lines), or in LF alone for a log converted to this platform's line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

// Line numbers count from 1; a log of any size fits.
using LineNumber = std::int64_t;

// Lines first to last; a run of lines of one kind is kept as one range, however long.
struct LineRange {
  LineNumber first = 0;
  LineNumber last = 0;
  bool operator==(const LineRange&) const = default;
};

// Adds `line`, which comes after every line in `ranges`, joining it to the last range it follows.
void addLine(std::vector<LineRange>& ranges, LineNumber line);
LineNumber lineCount(const std::vector<LineRange>& ranges);

// What takes the lines of a log, one at a time, in order.
class LineReader {
 public:
  virtual ~LineReader() = default;
  virtual void readLine(LineNumber number, std::string_view text) = 0;
};

// No line the program writes comes near this; bytes past it are dropped from the line, so that a
// file of one endless line is read in the memory of one line.
inline constexpr std::size_t kLongestLogLine = std::size_t{1} << 20;

class LogLineSplitter {
 public:
  explicit LogLineSplitter(LineReader& reader) : reader_(reader) {}

  // The next bytes of the log, cut anywhere.
  void feed(std::string_view bytes);
  // The log has ended: its last line is read even without its line end, and the end marks
  // (bytes 26) that close it are dropped.
  void finish();

  LineNumber lines() const { return number_; }

 private:
  enum class LineEnd { Unknown, CrLf, Lf };

  void lineFeedAfter(std::string_view piece);
  void hold(std::string_view bytes);
  void deliver(std::string_view text);

  LineReader& reader_;
  LineEnd lineEnd_ = LineEnd::Unknown;
  // The start of a line whose end has not come yet.
  std::string held_;
  // The last byte given for the held line, which the cut at the longest line may have dropped.
  char lastHeld_ = 0;
  LineNumber number_ = 0;
};

}  // namespace coursh
