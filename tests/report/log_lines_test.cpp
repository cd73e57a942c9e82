// Cutting a log into lines as its bytes arrive: the line end the first line shows, a LF alone
// inside a CR LF log, end marks, a last line without its end, and a line too long to hold.
#include "report/log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace coursh {
namespace {

// Copies each text out of the view it is handed, so the lines can be compared once feeding is
// over, and checks on the way that the numbers run 1, 2, 3 without a gap.
class Lines : public LineReader {
 public:
  void readLine(LineNumber number, std::string_view text) override {
    EXPECT_EQ(number, static_cast<LineNumber>(texts.size()) + 1);
    texts.emplace_back(text);
  }
  std::vector<std::string> texts;
};

// finish() has to follow the last feed: until then nothing tells the splitter that the `b` of
// "a\r\nb" is a whole line. Empty bytes skip the loop and reach finish() alone.
std::vector<std::string> linesOf(std::string_view bytes, std::size_t piece) {
  Lines lines;
  LogLineSplitter splitter(lines);
  for (std::size_t at = 0; at < bytes.size(); at += piece) splitter.feed(bytes.substr(at, piece));
  splitter.finish();
  EXPECT_EQ(splitter.lines(), static_cast<LineNumber>(lines.texts.size()));
  return lines.texts;
}

TEST(LogLinesTest, CutsWhereTheLogsLinesEndWhateverThePieces) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    Texts lines;
  };
  const Case kCases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"a LF alone is part of a line of a CR LF log", "a\r\nb\nc\r\n", {"a", "b\nc"}},
      {"a CR alone too", "a\r\nb\rc\r\n", {"a", "b\rc"}},
      {"LF, as after a conversion", "a\nb\n", {"a", "b"}},
      {"CR LF lines appended to a LF log", "a\nb\r\nc\n", {"a", "b", "c"}},
      {"empty lines stay", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a last line without its end", "a\r\nb", {"a", "b"}},
      {"an end mark", "a\r\n\x1a", {"a"}},
      {"end marks", "a\r\n\x1a\x1a", {"a"}},
      {"an end mark after a last line without its end", "a\r\nb\x1a", {"a", "b"}},
      {"an empty log", "", {}},
  };
  for (const Case& c : kCases) {
    // Pieces of 1 put the CR and the LF of a line end in different feeds. Pieces of 2 cut
    // "a\r\nb\r\n" into "a\r", "\nb" and "\r\n". With 4096 each case arrives whole.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
      EXPECT_EQ(linesOf(c.bytes, piece), c.lines) << c.what << ", pieces of " << piece;
    }
  }
}

TEST(LogLinesTest, AnEndlessLineIsHeldOnlyToTheLongestLine) {
  // The 5000 bytes over the limit must be dropped, not turned into a second line, and the CR LF
  // after them must still end the line, or "next" would not come out alone.
  std::string bytes = std::string(kLongestLogLine + 5000, 'x') + "\r\nnext\r\n";
  std::vector<std::string> lines = linesOf(bytes, 65536);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), kLongestLogLine);
  EXPECT_EQ(lines[1], "next");
}

TEST(LogLinesTest, LineRangesJoinTheLinesThatFollowEachOther) {
  std::vector<LineRange> ranges;
  // 3 opens a range that 4 and 5 extend, 9 stands alone, and 11 opens the range that 12 closes: 3
  // + 1 + 2 lines make the count of 6.
  for (LineNumber line : {3, 4, 5, 9, 11, 12}) addLine(ranges, line);
  EXPECT_EQ(ranges, (std::vector<LineRange>{{3, 5}, {9, 9}, {11, 12}}));
  EXPECT_EQ(lineCount(ranges), 6);
}

}  // namespace
}  // namespace coursh
