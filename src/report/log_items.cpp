// Reading the items of a log line. The zone rule is the writer's own (text_files.h): an item that
// ends on a zone boundary gets a whole zone of blanks, and the column wraps at 256.
#include "report/log_items.h"

#include <bit>
#include <cstring>

#include "services/base/ascii.h"
#include "services/base/calendar.h"
#include "services/files/text_files.h"

namespace coursh {
namespace {

constexpr auto kZoneWidth = static_cast<std::uint8_t>(kPrintZoneWidth);

// `pattern` holds '9' where a digit stands; every other byte must match itself.
bool matchesPattern(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '9' ? !isAsciiDigit(text[i]) : text[i] != pattern[i]) return false;
  }
  return true;
}

int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

std::uint8_t advanceColumn(std::uint8_t column, char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte == '\r') return 0;
  if (byte >= 32) return static_cast<std::uint8_t>(column + 1);
  return column;
}

// The place of the first byte below `kLimit` at or after `from`, or the end of the line. Eight
// bytes are looked at a time: a byte below the limit is the lowest one whose borrow reaches its
// top bit, and a byte of 128 and above borrows nothing.
template <unsigned char kLimit>
std::size_t firstBelow(std::string_view line, std::size_t from) {
  static_assert(kLimit > 0 && kLimit <= 128);
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = kOnes * 0x80;
  if constexpr (std::endian::native == std::endian::little) {
    for (; from + sizeof(std::uint64_t) <= line.size(); from += sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, line.data() + from, sizeof word);
      std::uint64_t below = (word - kOnes * kLimit) & ~word & kTops;
      if (below != 0) return from + static_cast<std::size_t>(std::countr_zero(below)) / 8;
    }
  }
  while (from < line.size() && static_cast<unsigned char>(line[from]) >= kLimit) ++from;
  return from;
}

// The column after `bytes`: every byte of 32 and above takes one, a run of them at once.
std::uint8_t columnAfter(std::uint8_t column, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t control = firstBelow<32>(bytes, at);
    column = static_cast<std::uint8_t>(column + (control - at));
    if (control == bytes.size()) break;
    column = advanceColumn(column, bytes[control]);
    at = control + 1;
  }
  return column;
}

}  // namespace

bool isLogDate(std::string_view text) { return matchesPattern(text, "99-99-9999"); }
bool isLogTime(std::string_view text) { return matchesPattern(text, "99:99:99"); }

bool appendIsoTime(std::string& out, std::string_view date, std::string_view time) {
  if (!isLogDate(date) || !isLogTime(time)) return false;
  int month = digitsAt(date, 0, 2);
  int day = digitsAt(date, 3, 2);
  int year = digitsAt(date, 6, 4);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
  if (digitsAt(time, 0, 2) > 23 || digitsAt(time, 3, 2) > 59 || digitsAt(time, 6, 2) > 59) {
    return false;
  }
  out.append(date.substr(6, 4)).append("-").append(date.substr(0, 2)).append("-");
  out.append(date.substr(3, 2)).append("T").append(time);
  return true;
}

std::optional<std::string> isoTime(const LogStamp& stamp) {
  std::string iso;
  iso.reserve(19);
  if (!appendIsoTime(iso, stamp.date, stamp.time)) return std::nullopt;
  return iso;
}

bool ItemReader::literal(std::string_view text) {
  if (line_.substr(pos_).substr(0, text.size()) != text) return false;
  skip(text.size());
  return true;
}

// The byte after an item is a blank, so the bytes up to the next blank are passed with only
// the column counted; at a run of blanks each place in it is tried, and the item ends at the
// first one whose zone's blanks lie within the run.
std::optional<std::string_view> ItemReader::zoneItem(std::optional<std::size_t> endAt) {
  const std::size_t size = line_.size();
  std::uint8_t column = column_;
  std::size_t end = pos_;
  while (end < size) {
    // Bytes above the blank each take a column.
    std::size_t stop = firstBelow<' ' + 1>(line_, end);
    column = static_cast<std::uint8_t>(column + (stop - end));
    end = stop;
    if (end == size) break;
    if (line_[end] != ' ') {
      column = advanceColumn(column, line_[end++]);
      continue;
    }
    std::size_t blanksEnd = end + 1;
    while (blanksEnd < size && line_[blanksEnd] == ' ') ++blanksEnd;
    for (; end < blanksEnd; ++end, ++column) {
      const std::size_t zoneEnd = end + static_cast<std::size_t>(kZoneWidth - column % kZoneWidth);
      if (zoneEnd > blanksEnd || (endAt && zoneEnd != *endAt)) continue;
      std::string_view item = line_.substr(pos_, end - pos_);
      column_ = static_cast<std::uint8_t>(column + (zoneEnd - end));
      pos_ = zoneEnd;
      return item;
    }
  }
  return std::nullopt;
}

std::string_view ItemReader::rest() {
  std::string_view text = line_.substr(pos_);
  skip(text.size());
  return text;
}

void ItemReader::skip(std::size_t count) {
  std::string_view skipped = line_.substr(pos_, count);
  column_ = columnAfter(column_, skipped);
  pos_ += skipped.size();
}

std::optional<LogStamp> readStamp(ItemReader& reader) {
  std::optional<std::string_view> date = reader.zoneItem();
  if (!date || !isLogDate(*date)) return std::nullopt;
  std::string_view time = reader.rest();
  if (!isLogTime(time)) return std::nullopt;
  return LogStamp{std::string(*date), std::string(time)};
}

}  // namespace coursh
