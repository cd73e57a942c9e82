// The items of a log line read back by the zone rule: the reader passes the bytes of an item and
// tries only the runs of blanks, so it is held here against the rule as the writer states it,
// tried at every place of the line, on lines that bend the column (CR, control bytes, 256 wrap).
#include "report/log_items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coursh::testing {
namespace {

constexpr std::size_t kZone = 14;

// The rule, place by place: an item ends at the first place after which the blanks of its zone
// follow (with `endAt`, the place whose blanks end exactly there). Returns the item and the place
// after its blanks, with the column there.
struct RuleItem {
  std::string item;
  std::size_t next = 0;
  std::uint8_t column = 0;
};

std::optional<RuleItem> ruleItem(std::string_view line, std::size_t from, std::uint8_t column,
                                 std::optional<std::size_t> endAt) {
  std::uint8_t at = column;
  for (std::size_t end = from; end <= line.size(); ++end) {
    if (end > from) {
      auto byte = static_cast<unsigned char>(line[end - 1]);
      if (byte == '\r') {
        at = 0;
      } else if (byte >= 32) {
        ++at;
      }
    }
    const std::size_t pad = kZone - at % kZone;
    if (endAt && end + pad != *endAt) continue;
    if (end + pad > line.size()) continue;
    if (line.substr(end, pad) != std::string(pad, ' ')) continue;
    return RuleItem{std::string(line.substr(from, end - from)), end + pad,
                    static_cast<std::uint8_t>(at + pad)};
  }
  return std::nullopt;
}

// The items read from the left until none is left, the second one with `endAt`.
std::vector<std::string> readerItems(std::string_view line, std::optional<std::size_t> endAt) {
  std::vector<std::string> items;
  ItemReader reader(line);
  for (int k = 0; k < 64; ++k) {
    std::optional<std::string_view> item = k == 1 ? reader.zoneItem(endAt) : reader.zoneItem();
    if (!item) break;
    items.emplace_back(*item);
    items.push_back("@" + std::to_string(reader.position()));
  }
  items.push_back("rest " + std::string(reader.rest()));
  return items;
}

std::vector<std::string> ruleItems(std::string_view line, std::optional<std::size_t> endAt) {
  std::vector<std::string> items;
  std::size_t at = 0;
  std::uint8_t column = 0;
  for (int k = 0; k < 64; ++k) {
    std::optional<RuleItem> item = ruleItem(line, at, column, k == 1 ? endAt : std::nullopt);
    if (!item) break;
    items.push_back(item->item);
    items.push_back("@" + std::to_string(item->next));
    at = item->next;
    column = item->column;
  }
  items.push_back("rest " + std::string(line.substr(at)));
  return items;
}

TEST(LogItemsTest, ZoneItemsFollowTheWritersRuleAtEveryPlace) {
  const std::string kLines[] = {
      "",
      " ",
      std::string(14, ' '),
      std::string(13, ' ') + "x",
      "12-23-2026    23:30:14      menu          main.mnu      ",
      "12-23-2026    23:30:14      text          welcome.txt   welcome.jmp",
      "starting      12-23-2026    23:30:14",
      // Items of 13, 14 and 15 bytes: the one of 14 gets a whole zone of blanks.
      "abcdefghijklm " + std::string(14, ' ') + "abcdefghijklmn" + std::string(14, ' ') +
          "abcdefghijklmno" + std::string(13, ' ') + "end",
      // Blanks inside an item, and a run of blanks one short of its zone.
      "END QAMC      a b           c" + std::string(12, ' '),
      // A CR sets the column back to 0; other control bytes take no column.
      "ab\rcd" + std::string(12, ' ') + "x\x1b\x1by" + std::string(12, ' ') + "z",
      "\r\r" + std::string(14, ' ') + "tail",
      // Bytes of 128 and above take one column each, as UTF-8 or code page 437.
      "caf\xc3\xa9" + std::string(9, ' ') + "\x82\x82" + std::string(12, ' ') + "w",
      // A line past 256 columns: the column wraps, and the zones with it.
      std::string(250, 'q') + std::string(14, ' ') + "r" + std::string(13, ' ') + "s",
      std::string(300, 'q') + std::string(40, ' ') + "r",
      std::string(1000, ' '),
  };
  for (const std::string& line : kLines) {
    EXPECT_EQ(readerItems(line, std::nullopt), ruleItems(line, std::nullopt)) << line;
    for (std::size_t endAt = 0; endAt <= line.size() + 1; ++endAt) {
      EXPECT_EQ(readerItems(line, endAt), ruleItems(line, endAt)) << line << " end at " << endAt;
    }
  }
}

}  // namespace
}  // namespace coursh::testing
