// The report's words, one table each, indexed by the value they name.
#include "report/report_names.h"

#include <algorithm>
#include <array>

namespace coursh {
namespace {

// Turns enum values into the report's fixed words by using the value as an index, so each table
// must keep its enum's order. A cut-off run gets its own word for the closing entry, ahead of the
// table. The last two functions arrange a run's answers and measure a note for printing. No state
// is kept between calls.
constexpr std::array<std::string_view, 4> kEntryRecords = {"visit", "return", "question-end",
                                                           "end"};
constexpr std::array<std::string_view, 4> kVisitRecords = {"shellout", "shellout-return",
                                                           "external", "external-return"};
constexpr std::array<std::string_view, 6> kScreens = {"menu", "text", "jump",
                                                      "qamc", "quit", "shellout"};
constexpr std::array<std::string_view, 2> kLogKinds = {"activity", "notes"};

template <std::size_t N, typename Enum>
std::string_view nameIn(const std::array<std::string_view, N>& names, Enum value) {
  // at() checks the index, so an enumerator without a word throws std::out_of_range instead of
  // reading past the table.
  return names.at(static_cast<std::size_t>(value));
}

}  // namespace

std::string_view recordName(EntryEvent event) { return nameIn(kEntryRecords, event); }
std::string_view recordName(const LoggedRun& run, const LoggedEntry& entry) {
  if (run.cutOff && entry.event == EntryEvent::Quit) return "cut-off";
  return recordName(entry.event);
}
std::string_view recordName(VisitKind kind) { return nameIn(kVisitRecords, kind); }
std::string_view dumpName(const LoggedDump& dump) { return dump.final ? "final" : "trail"; }
std::string_view screenName(NoteScreen screen) { return nameIn(kScreens, screen); }
std::string_view logKindName(LogKind kind) { return nameIn(kLogKinds, kind); }

// The result points into run.records, so it may be used only while the run lives unchanged.
std::vector<std::pair<std::string, std::vector<const LoggedAnswer*>>> answersPerFile(
    const LoggedRun& run) {
  std::vector<std::pair<std::string, std::vector<const LoggedAnswer*>>> groups;
  for (const LoggedRecord& record : run.records) {
    const auto* answer = std::get_if<LoggedAnswer>(&record);
    if (answer == nullptr) continue;
    // A linear search keeps the files in order: answers for A, B, A give A with two answers, then
    // B with one.
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return g.first == answer->questionFile; });
    if (group == groups.end()) {
      groups.emplace_back(answer->questionFile, std::vector<const LoggedAnswer*>{});
      // emplace_back invalidates the end iterator held in group, so the new group's position is
      // taken afresh.
      group = groups.end() - 1;
    }
    group->second.push_back(answer);
  }
  return groups;
}

std::size_t typedLineCount(const LoggedNote& note) {
  // Empty lines between typed ones still count: "a", "", "b", "", "" gives 3.
  std::size_t count = note.comments.size();
  while (count > 0 && note.comments[count - 1].empty()) --count;
  return count;
}

}  // namespace coursh
