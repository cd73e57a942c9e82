// The items of a log line read back the way the program wrote them: joined directly or padded to
// print zones of 14 columns, the column counted as the writer counts it. Both logs' readers take
// their lines apart with this, and their dates and times come out as LogStamps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace coursh {

struct LogStamp {
  std::string date;  // mm-dd-yyyy
  std::string time;  // hh:mm:ss
};

bool isLogDate(std::string_view text);
bool isLogTime(std::string_view text);

// The stamp in ISO 8601, "2026-12-23T23:30:14" for 12-23-2026 23:30:14; nothing when the texts
// name no moment of the calendar (a month 13, a minute 61).
std::optional<std::string> isoTime(const LogStamp& stamp);
// The same added to `out`; false, and nothing added, when the texts name no moment.
bool appendIsoTime(std::string& out, std::string_view date, std::string_view time);

// Reads the items of one line from the left, following the writer's column: bytes of 32 and above
// add one, modulo 256, and a CR goes back to 0.
class ItemReader {
 public:
  explicit ItemReader(std::string_view line) : line_(line) {}

  // The exact text next; the reader moves past it.
  bool literal(std::string_view text);
  // An item written with the zone separator: it ends at the first place after which the blanks
  // of its zone follow; with `endAt`, the one whose blanks end exactly there.
  std::optional<std::string_view> zoneItem(std::optional<std::size_t> endAt = std::nullopt);
  // Everything to the end of the line.
  std::string_view rest();
  void skip(std::size_t count);
  std::size_t position() const { return pos_; }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
  std::uint8_t column_ = 0;
};

// date zone time, to the end of the line.
std::optional<LogStamp> readStamp(ItemReader& reader);

}  // namespace coursh
