// Activity log lines built as the program writes them: items padded with blanks to the next print
// zone of 14 columns (a whole zone when an item ends on one), each line ended by CR LF. The reader
// is also tested against literal bytes, so this helper is not its only witness.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "program/program_state.h"

namespace coursh {

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for.
inline void PrintTo(const Action& action, std::ostream* out) {
  *out << "{" << action.kind << "|" << action.file << "|" << action.extra << "}";
}

}  // namespace coursh

namespace coursh::testing {

inline std::string zoned(std::initializer_list<std::string_view> items) {
  std::string line;
  unsigned column = 0;  // the writer's 8-bit counter: bytes of 32 and above count, CR resets
  std::size_t left = items.size();
  for (std::string_view item : items) {
    for (char c : item) {
      auto byte = static_cast<unsigned char>(c);
      column = byte == '\r' ? 0 : byte >= 32 ? (column + 1) % 256 : column;
    }
    line += item;
    if (--left == 0) break;
    unsigned pad = 14 - column % 14;
    line.append(pad, ' ');
    column = (column + pad) % 256;
  }
  return line + "\r\n";
}

struct Entry {
  std::string time;
  std::string kind;
  std::string file;
  std::string extra;
};

inline constexpr std::string_view kDate = "02-01-1994";

inline std::string startLines(std::string_view time, std::string_view kind, std::string_view file,
                              std::string_view extra = "") {
  return zoned({"starting ", kDate, time}) + zoned({kind, file, extra});
}

// finalOrder: kind before file, as on quitting; otherwise file before kind.
inline std::string dump(const std::vector<Entry>& entries, bool finalOrder) {
  std::string bytes = "/begin dump/\r\n";
  for (const Entry& entry : entries) {
    bytes += std::string(56, '-') + "\r\n";
    bytes += finalOrder ? zoned({kDate, entry.time, entry.kind, entry.file, entry.extra})
                        : zoned({kDate, entry.time, entry.file, entry.kind, entry.extra});
  }
  return bytes + "/end dump/\r\n";
}

inline std::string answerRecord(std::string_view file, std::string_view letter) {
  return zoned({file, "ANSWER SELECTED = " + std::string(letter)});
}

inline std::string shelloutLines(std::string_view out, std::string_view back) {
  return zoned({"SHELLOUT AT " + std::string(kDate), out}) +
         zoned({"SHELLOUT RETURN AT " + std::string(kDate), back});
}

inline std::string externalLines(std::string_view command, std::string_view out,
                                 std::string_view back) {
  return zoned({"SHELL TO EXTERNAL " + std::string(command) + " AT " + std::string(kDate), out}) +
         zoned({"RETURNED FROM " + std::string(command) + " AT " + std::string(kDate), back});
}

// Notes log lines as the screens write them.
inline std::string notesRule(char ruleChar) { return std::string(80, ruleChar) + "\r\n"; }

inline std::string notesBanner(std::string_view time, std::string_view subject) {
  return notesRule('>') + "NEW START OF APPLICATION - SUBJECT FILE IS " + std::string(subject) +
         "\r\n" + zoned({"starting ", kDate, time}) + notesRule('>');
}

// label next to file zone "START: " next to date next to " " next to time.
inline std::string noteHeader(std::string_view label, std::string_view file,
                              std::string_view time) {
  return zoned({std::string(label) + std::string(file),
                "START: " + std::string(kDate) + " " + std::string(time)});
}

// The eleven lines of the comments window: those given, then empty ones.
inline std::string commentLines(const std::vector<std::string>& typed) {
  std::string bytes;
  for (std::size_t i = 0; i < 11; ++i) bytes += (i < typed.size() ? typed[i] : "") + "\r\n";
  return bytes;
}

}  // namespace coursh::testing
