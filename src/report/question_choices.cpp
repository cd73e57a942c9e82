// Matching answer records to the askings of their question, question by question, in the order
// of the log. Where the log leaves it open (the same letter twice, within one stretch of 32
// trail entries, with as many askings as records), a later asking that would otherwise go
// unanswered takes the record.
#include "report/question_choices.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <variant>

#include "course/action.h"
#include "log_format/log_format.h"

namespace coursh {
namespace {

constexpr std::size_t kDumpEntries = kTrailSize;

struct Asking {
  std::size_t place = 0;  // in the trail, from 1
  const LoggedEntry* entry = nullptr;
  bool optional = false;  // the run's last asking, which may have ended the run unanswered
};

struct AnswerSeen {
  const LoggedAnswer* answer = nullptr;
  std::size_t dumped = 0;  // trail entries in the log before it
};

// The first trail place of the stretch whose answers come after `dumped` entries.
std::size_t stretchOf(std::size_t place) { return place - place % kDumpEntries; }

void matchQuestion(const std::vector<AnswerSeen>& answers, const std::vector<Asking>& askings,
                   std::vector<RunChoice>& choices) {
  std::size_t next = 0;  // the first asking not yet answered
  const Asking* current = nullptr;
  const std::string* currentLetter = nullptr;
  std::size_t currentStretch = 0;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const AnswerSeen& seen = answers[i];
    const std::string& letter = seen.answer->letter;
    if (currentLetter != nullptr && *currentLetter == letter && currentStretch == seen.dumped) {
      // The same screen drawn again, unless a later asking of this stretch needs this record.
      std::size_t records = 0;
      for (std::size_t j = i; j < answers.size() && answers[j].dumped == seen.dumped; ++j) {
        ++records;
      }
      std::size_t needed = 0;
      for (std::size_t k = next; k < askings.size(); ++k) {
        if (stretchOf(askings[k].place) == seen.dumped && !askings[k].optional) ++needed;
      }
      if (current == nullptr || records > needed) continue;
    }
    while (next < askings.size() && stretchOf(askings[next].place) < seen.dumped) ++next;
    current = nullptr;
    if (next < askings.size() && stretchOf(askings[next].place) == seen.dumped) {
      current = &askings[next++];
    }
    currentLetter = &letter;
    currentStretch = seen.dumped;
    choices.push_back({seen.answer->questionFile, letter, seen.answer->line,
                       current != nullptr ? current->entry : nullptr});
  }
}

}  // namespace

std::vector<RunChoice> choicesOf(const LoggedRun& run) {
  std::map<std::string, std::vector<AnswerSeen>> answers;
  std::map<std::string, std::vector<Asking>> askings;
  std::size_t entries = 0;
  const LoggedEntry* lastOpen = nullptr;
  for (const LoggedRecord& record : run.records) {
    if (const auto* entry = std::get_if<LoggedEntry>(&record)) {
      ++entries;
      if (entry->event == EntryEvent::Quit) continue;
      lastOpen = entry;
      if (entry->event == EntryEvent::Open && entry->action.is(ActionKind::Question)) {
        askings[entry->action.file].push_back({entries, entry, false});
      }
    } else if (const auto* answer = std::get_if<LoggedAnswer>(&record)) {
      answers[answer->questionFile].push_back({answer, entries});
    }
  }
  std::vector<RunChoice> choices;
  for (auto& [file, seen] : answers) {
    std::vector<Asking>& asked = askings[file];
    if (!asked.empty() && asked.back().entry == lastOpen) asked.back().optional = true;
    matchQuestion(seen, asked, choices);
  }
  std::stable_sort(choices.begin(), choices.end(),
                   [](const RunChoice& a, const RunChoice& b) { return a.line < b.line; });
  return choices;
}

}  // namespace coursh
